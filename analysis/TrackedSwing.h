#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/MeasurementTable.h"
#include "analysis/SwingFit.h"

namespace kyvadlo {

// A swing tracked frame by frame, as a video analysis program exports it:
// a time column in seconds and either the ball's centre x, y in metres or
// its deflection in degrees. This part turns the columns of such a table
// into the deflections the fit takes.

// What a column of the file holds.
enum class TrackedRole { time, x, y, angle };

// Which columns (from 0) hold the time and the position or the angle.
struct TrackedLayout {
    std::size_t time;
    std::optional<std::size_t> x, y, angle;  // x and y, or angle
};

enum class TrackedProblemKind {
    unknownRole,   // text: a word of --columns that names no role
    repeatedRole,  // text: a role given twice
    incomplete,    // the roles lack the time, or both x, y and an angle
    mixed,         // both x, y and an angle: which one to fit is unclear
    noHeader,      // the file names no columns and no --columns was given
    beyondReach,   // line: the ball farther from the pivot than l + r; value: that distance, m
};

struct TrackedProblem {
    TrackedProblemKind kind;
    std::string text = {};
    std::size_t line = 0;
    double value = 0.0;
};

// The role a word names: t or time, x, y, angle or theta, or in Czech
// cas or uhel, with or without the accents (case-insensitive in ASCII);
// nullopt for any other word.
std::optional<TrackedRole> roleNamed(std::string_view word);

// The layout from the words of --columns, one a column in the file's order;
// an empty word leaves its column out ("--columns ,t,x,y").
std::variant<TrackedLayout, TrackedProblem> layoutFromRoles(const std::vector<std::string>& words);

// The layout from a header's names (`keys`: each name's leading word in
// lower case); names of no role are left out. A header naming neither
// x, y nor an angle is incomplete.
std::variant<TrackedLayout, TrackedProblem> layoutFromHeader(const std::vector<std::string>& keys);

// The pendulum's suspension point in the file's coordinates, and the
// sense of its y axis.
struct TrackedGeometry {
    double pivotX = 0.0;  // m
    double pivotY = 0.0;  // m
    bool yDown = false;   // the file's y grows downwards
    double reach;         // l + r, m: how far the ball's centre can be from the pivot
};

// One row of the kept columns: the time and the angle (degrees), or the time
// with x and y (metres), with the row's line in the file.
struct TrackedRow {
    double t;
    double a;  // degrees, or x
    double b;  // y; unused for an angle
    std::size_t line;
};

// The deflections of the rows: an angle turned into radians, or the
// position's angle from the downward vertical through the pivot,
// atan2(dx, -dy) with dy upwards.
std::variant<std::vector<AnglePoint>, TrackedProblem> anglesOfRows(
    const std::vector<TrackedRow>& rows, bool positions, const TrackedGeometry& geometry);

// How a tracked file is read.
struct TrackedReading {
    TableSettings table;
    // The roles of the file's columns in order (--columns); none: from
    // the header's names.
    std::optional<std::vector<std::string>> columns;
    TrackedGeometry geometry;
};

// The deflections of a tracked file, each with its line.
struct TrackedData {
    std::vector<AnglePoint> points;
    std::vector<std::size_t> lines;
    bool positions;  // read from x and y, not from an angle
};

// Reads a tracked file: lines before the column names that are not numbers
// (a tracker's line naming the tracked object) are passed over, the last of
// them is the header; then the table as the measurement reader takes it.
// The file's problem, or the problem of its columns or rows.
std::variant<TrackedData, TableProblem, TrackedProblem> readTrackedSwing(
    const ByteReader& read, const TrackedReading& reading);

}  // namespace kyvadlo
