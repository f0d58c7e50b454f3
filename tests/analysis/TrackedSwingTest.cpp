// The columns of a tracked swing turned into deflections.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/TrackedSwing.h"
#include "physics/PhysicalConstants.h"

namespace kyvadlo {
namespace {

// One table drives both ways to a layout: `header` sends the words to layoutFromHeader, otherwise
// they go to layoutFromRoles. The expected indices count from zero over the word list as given, so
// an empty word still takes a place: {"", "t", "angle"} has its time at 1 and its angle at 2.
TEST(TrackedSwing, LayoutsFromTheWordsOfColumnsAndFromHeaders) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        bool header;
        std::size_t time;
        // An empty optional means the layout must not have that column, so a stray x beside an
        // angle fails just as a missing one does.
        std::optional<std::size_t> x, y, angle;
    };
    // A header may hold names that mean nothing here, and of two columns with the same name the
    // first counts: the tracker's header has x at 2 and again at 5, and 2 is expected. The Czech
    // names are UTF-8 bytes, with the literal split after the escape because a hex escape takes in
    // every hex digit that follows: the "a" of "as" would otherwise become part of \x8D.
    const std::vector<Case> cases{
        {"roles in order", {"t", "x", "y"}, false, 0, 1, 2, {}},
        {"an angle, capitals", {"Time", "THETA"}, false, 0, {}, {}, 1},
        {"a column left out", {"", "t", "angle"}, false, 1, {}, {}, 2},
        {"a tracker's header", {"frame", "t", "x", "y", "vx", "x"}, true, 1, 2, 3, {}},
        {"a header with an angle", {"time", "angle", "omega"}, true, 0, {}, {}, 1},
        {"Czech names",
         {"\xC4\x8D"
          "as",
          "\xC3\xBA"
          "hel"},
         true,
         0,
         {},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layout = c.header ? layoutFromHeader(c.words) : layoutFromRoles(c.words);
        // Fatal, because std::get on the wrong alternative throws. It ends the whole test, so
        // later cases do not run after such a failure.
        ASSERT_TRUE(std::holds_alternative<TrackedLayout>(layout));
        const TrackedLayout& l = std::get<TrackedLayout>(layout);
        EXPECT_EQ(l.time, c.time);
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.y, c.y);
        EXPECT_EQ(l.angle, c.angle);
    }
}

// `text` carries the offending word as it was written, hence the capital "X" for a role that
// repeats "x". It stays empty where the fault lies in the set of columns as a whole. Unknown words
// are judged differently by source: "speed" among roles is an error by itself, while "vx" and "vy"
// in a header are passed over and only leave the layout incomplete.
TEST(TrackedSwing, LayoutsThatCannotBeUsedSayWhy) {
    struct Case {
        std::vector<std::string> words;
        bool header;
        TrackedProblemKind kind;
        std::string text;
    };
    const std::vector<Case> cases{
        {{"t", "speed"}, false, TrackedProblemKind::unknownRole, "speed"},
        {{"t", "x", "X"}, false, TrackedProblemKind::repeatedRole, "X"},
        {{"t", "x"}, false, TrackedProblemKind::incomplete, ""},
        {{"x", "y"}, false, TrackedProblemKind::incomplete, ""},
        {{"t", "x", "y", "angle"}, false, TrackedProblemKind::mixed, ""},
        {{"t", "vx", "vy"}, true, TrackedProblemKind::incomplete, ""},
        {{}, true, TrackedProblemKind::noHeader, ""},
    };
    for (const Case& c : cases) {
        const auto layout = c.header ? layoutFromHeader(c.words) : layoutFromRoles(c.words);
        ASSERT_TRUE(std::holds_alternative<TrackedProblem>(layout));
        EXPECT_EQ(std::get<TrackedProblem>(layout).kind, c.kind);
        EXPECT_EQ(std::get<TrackedProblem>(layout).text, c.text);
    }
}

TEST(TrackedSwing, PositionsBecomeAnglesFromTheVerticalThroughThePivot) {
    // The ball 30 degrees out on a 1 m cord, to the positive x side.
    const double s = std::sin(30 / degreesPerRadian);
    // With s = 0.5 and c about 0.866 these are the ball's distances sideways from the pivot and
    // below it.
    const double c = std::cos(30 / degreesPerRadian);
    struct Case {
        const char* what;
        TrackedGeometry geometry;
        double x, y;
    };
    // The geometry lists the pivot's x and y, whether y grows downwards, and the reach. The ball
    // always hangs below the pivot, so its y is the pivot's minus c with y up and plus c with y
    // down. All four cases must give the same +30 degrees, which fixes the sign as well: positive
    // towards positive x.
    const std::vector<Case> cases{
        {"from the pivot, y up", {0, 0, false, 1.05}, s, -c},
        {"a pivot of its own, y up", {2.0, 1.5, false, 1.05}, 2.0 + s, 1.5 - c},
        {"y down from the pivot", {0, 0, true, 1.05}, s, c},
        {"y down, pivot in the file's coordinates", {0.4, 0.1, true, 1.05}, 0.4 + s, 0.1 + c},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The last member of a row is its line in the file, needed only when a problem is
        // reported. The flag says whether the two middle values are a position.
        const auto angles = anglesOfRows({{0.5, k.x, k.y, 7}}, true, k.geometry);
        ASSERT_TRUE(std::holds_alternative<std::vector<AnglePoint>>(angles));
        const auto& points = std::get<std::vector<AnglePoint>>(angles);
        EXPECT_EQ(points[0].t, 0.5);
        EXPECT_NEAR(points[0].theta * degreesPerRadian, 30.0, 1e-12);
    }
    // Without positions the second value is an angle in degrees and the third is not used: -12.5
    // comes out as about -0.218 radians, its sign kept.
    const auto angles = anglesOfRows({{0.0, -12.5, 0.0, 3}}, false, {0, 0, false, 1.05});
    EXPECT_NEAR(std::get<std::vector<AnglePoint>>(angles)[0].theta, -12.5 / degreesPerRadian,
                1e-15);
}

TEST(TrackedSwing, ABallBeyondTheCordAndItsRadiusNamesItsLine) {
    const TrackedGeometry geometry{0, 0, false, 1.05};
    // Only the middle row is too far out: the square root of 0.16 + 1 is about 1.077, over the
    // reach of 1.05, while its neighbours stand at exactly 1.
    const std::vector<TrackedRow> rows{{0, 0.0, -1.0, 4}, {0.1, 0.4, -1.0, 5}, {0.2, 0.0, -1.0, 6}};
    const auto angles = anglesOfRows(rows, true, geometry);
    ASSERT_TRUE(std::holds_alternative<TrackedProblem>(angles));
    const TrackedProblem& problem = std::get<TrackedProblem>(angles);
    EXPECT_EQ(problem.kind, TrackedProblemKind::beyondReach);
    // The line comes from the row itself, not from its place in the vector, where this row has
    // index 1.
    EXPECT_EQ(problem.line, 5u);
    EXPECT_NEAR(problem.value, std::hypot(0.4, 1.0), 1e-15);
    // Exactly at the reach is still on the pendulum; a position that is no
    // number is not.
    EXPECT_TRUE(std::holds_alternative<std::vector<AnglePoint>>(
        anglesOfRows({{0, 0.0, -1.05, 2}}, true, geometry)));
    // Comparisons with NaN are false, so a check written only as "distance greater than reach"
    // would let this row through.
    EXPECT_TRUE(
        std::holds_alternative<TrackedProblem>(anglesOfRows({{0, NAN, -1.0, 2}}, true, geometry)));
}

// The bytes of `text` handed out `chunk` at a time.
ByteReader bytesOf(const std::string& text, std::size_t chunk) {
    // The closure owns a copy of the text and its position in it, so the reader does not depend on
    // the caller's string; `mutable` is what lets `at` move on between calls. The minimum keeps
    // each copy within the caller's buffer and the bytes left, and gives 0 once the text is used
    // up.
    return [text, chunk, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min({chunk, size, text.size() - at});
        std::copy_n(text.data() + at, n, buffer);
        at += n;
        return n;
    };
}

// No columns means the layout has to come from the file's own header. Only the reach is set; the
// position cases below count on the other defaults putting the pivot at the origin with y up.
TrackedReading readingFor(std::optional<std::vector<std::string>> columns = std::nullopt) {
    TrackedReading reading;
    reading.columns = std::move(columns);
    reading.geometry.reach = 1.05;
    return reading;
}

TEST(TrackedSwing, FilesAsTrackersExportThem) {
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::vector<std::string>> columns;
        bool positions;
        std::vector<std::size_t> lines;
    };
    const std::vector<Case> cases{
        {"a line naming the object, then the names",
         "ball\nt,x,y\n0.0,0.0,-1.0\n0.1,0.5,-0.8660254037844386\n",
         {},
         true,
         {3, 4}},
        {"decimal commas, semicolons, CR LF and a byte order mark",
         "\xEF\xBB\xBFkoule\r\n\r\ncas;x;y\r\n0,0;0,0;-1,0\r\n0,1;0,5;-0,8660254037844386\r\n",
         {},
         true,
         {4, 5}},
        {"angles under their own names, tab-separated, comments kept out",
         "# tracked by hand\nTime [s]\tTheta [deg]\n0\t0\n0.1\t30\n",
         {},
         false,
         {3, 4}},
        {"many blank and comment lines between the object and the names",
         "ball\n" + std::string(10000, '\n') + "# camera 1\n\nt,angle\n0,0\n0.1,30\n",
         {},
         false,
         {10005, 10006}},
        {"no header but the roles given",
         "0;0\n0,1;30\n",
         std::vector<std::string>{"t", "angle"},
         false,
         {1, 2}},
        {"a header overridden by the roles",
         "a,b,c\n0,9,0\n0.1,9,30\n",
         std::vector<std::string>{"t", "", "angle"},
         false,
         {2, 3}},
    };
    for (const Case& c : cases) {
        // One byte at a time splits the byte order mark, each CR LF and each longer number between
        // reads. The result must not depend on where the reads fall.
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << chunk << " bytes at a time");
            const auto read = readTrackedSwing(bytesOf(c.file, chunk), readingFor(c.columns));
            // Reports the kind and place of the problem before the assertion below ends the test,
            // since that would say only that the alternative was wrong.
            if (const auto* p = std::get_if<TableProblem>(&read)) {
                ADD_FAILURE() << "table problem " << static_cast<int>(p->kind) << " line "
                              << p->line << " field " << p->field;
            }
            ASSERT_TRUE(std::holds_alternative<TrackedData>(read));
            const TrackedData& data = std::get<TrackedData>(read);
            EXPECT_EQ(data.positions, c.positions);
            EXPECT_EQ(data.lines, c.lines);
            // Fatal, because the lines below index both points.
            ASSERT_EQ(data.points.size(), 2u);
            EXPECT_EQ(data.points[0].theta, 0.0);
            EXPECT_NEAR(data.points[1].t, 0.1, 1e-15);
            EXPECT_NEAR(data.points[1].theta * degreesPerRadian, 30.0, 1e-9);
        }
    }
}

TEST(TrackedSwing, FilesThatCannotBeReadNameTheirLine) {
    // EXPECT and a default value rather than ASSERT, which can only be used in functions returning
    // void. The caller's checks then still run after a failure.
    const auto tableProblem = [](const std::string& file,
                                 std::optional<std::vector<std::string>> columns = {}) {
        const auto read = readTrackedSwing(bytesOf(file, 7), readingFor(std::move(columns)));
        EXPECT_TRUE(std::holds_alternative<TableProblem>(read));
        return std::holds_alternative<TableProblem>(read) ? std::get<TableProblem>(read)
                                                          : TableProblem{};
    };
    const TableProblem bad = tableProblem("ball\nt,x,y\n0,0,-1\n0.1,0.5,oops\n");
    EXPECT_EQ(bad.kind, TableProblemKind::notANumber);
    EXPECT_EQ(bad.line, 4u);
    EXPECT_EQ(bad.column, 3u);
    // The roles put the angle in a third column, but the row has two fields.
    const TableProblem beyond = tableProblem("0;1\n", std::vector<std::string>{"t", "", "angle"});
    EXPECT_EQ(beyond.kind, TableProblemKind::columnBeyond);
    EXPECT_EQ(tableProblem("ball\nt,x,y\n").kind, TableProblemKind::noRows);

    // Faults of the table's form arrive as TableProblem, while those of the layout or the geometry
    // arrive as TrackedProblem, so each lambda expects its own alternative.
    const auto trackedProblem = [](const std::string& file) {
        const auto read = readTrackedSwing(bytesOf(file, 7), readingFor());
        EXPECT_TRUE(std::holds_alternative<TrackedProblem>(read));
        return std::holds_alternative<TrackedProblem>(read) ? std::get<TrackedProblem>(read)
                                                            : TrackedProblem{};
    };
    // The first line is already numbers, so there are no names to take the layout from.
    EXPECT_EQ(trackedProblem("0,0\n0.1,30\n").kind, TrackedProblemKind::noHeader);
    EXPECT_EQ(trackedProblem("t,vx\n0,0\n").kind, TrackedProblemKind::incomplete);
    // The second row lies about 2.24 from the pivot, and its line number counts the header.
    const TrackedProblem far = trackedProblem("t,x,y\n0,0,-1\n0.1,2,-1\n");
    EXPECT_EQ(far.kind, TrackedProblemKind::beyondReach);
    EXPECT_EQ(far.line, 3u);
}

}  // namespace
}  // namespace kyvadlo
