/*
 * Picks the one column of a measurement table that holds the values and settles what they measure.
 * readTable gets a callback that runs choose on the table's start, which answers with a single
 * column index or with the problem that rules a choice out. A column named in the request goes
 * before a search of the header, and the kind comes from the request or the header, which must not
 * contradict each other. The kind travels beside the choice, through a reference into the result.
 */
#include "analysis/SpeedData.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kyvadlo {

namespace {

constexpr std::array<Measured, 3> allKinds{Measured::angle, Measured::x, Measured::y};

// The kind that a header name says, if it says one.
std::optional<Measured> kindNamed(std::string_view name) {
    const std::string key = columnKey(name);
    for (const Measured kind : allKinds) {
        const std::vector<std::string_view> names = namesOfKind(kind);
        // The match is exact against the output of columnKey, so the entries in namesOfKind must
        // be written in that form.
        if (std::find(names.begin(), names.end(), key) != names.end()) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> columnNumber(const std::string& text) {
    // Nine digits at most keep std::stoul within a 32-bit range; anything longer, or with a sign
    // as in "-1", is looked up as a header name instead.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(text));
}

TableProblem choiceProblem(TableProblemKind kind, std::string field, std::size_t column = 0) {
    return {kind, 0, column, std::move(field), 0};
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// The column for the request, and its kind into `kind`.
ColumnChoice choose(const TableStart& start, const SpeedDataRequest& request,
                    std::optional<Measured>& kind) {
    const bool header = !start.names.empty();
    std::optional<std::size_t> index;
    if (request.column) {
        if (const std::optional<std::size_t> number = columnNumber(*request.column)) {
            // Zero must be refused before the subtraction below, which would wrap around to a huge
            // index.
            if (*number == 0 || *number > start.columns) {
                return choiceProblem(TableProblemKind::columnBeyond, *request.column,
                                     start.columns);
            }
            index = *number - 1;
        } else {
            const std::vector<std::size_t> found =
                columnsNamed(start, {columnKey(*request.column)});
            if (found.empty()) {
                return choiceProblem(TableProblemKind::noColumn, *request.column);
            }
            if (found.size() > 1) {
                std::vector<std::string> names;
                for (const std::size_t i : found) {
                    names.push_back(start.names[i]);
                }
                return choiceProblem(TableProblemKind::ambiguousColumn, joined(names));
            }
            index = found.front();
        }
    } else if (header) {
        std::vector<std::size_t> found;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < start.names.size(); ++i) {
            const std::optional<Measured> named = kindNamed(start.names[i]);
            // With columns "angle" and "x" and no kind asked for, both are found and the choice is
            // ambiguous; asking for x leaves one.
            if (named && (!request.kind || *named == *request.kind)) {
                found.push_back(i);
                names.push_back(start.names[i]);
            }
        }
        if (found.size() > 1) {
            return choiceProblem(TableProblemKind::ambiguousColumn, joined(names));
        }
        if (found.size() == 1) {
            index = found.front();
        } else if (start.columns == 1) {
            // The header named no wanted kind, but a sole column needs no name to be found; the
            // checks below still settle its kind.
            index = 0;
        } else {
            std::vector<std::string> looked;
            for (const Measured k : allKinds) {
                if (!request.kind || k == *request.kind) {
                    for (const std::string_view name : namesOfKind(k)) {
                        looked.emplace_back(name);
                    }
                }
            }
            return choiceProblem(TableProblemKind::noColumn, joined(looked));
        }
    } else {
        index = 0;
    }
    // A column chosen by number may lie past the last header name, so the index is checked before
    // the lookup.
    const std::string name = header && *index < start.names.size() ? start.names[*index] : "";
    const std::optional<Measured> named = header ? kindNamed(name) : std::nullopt;
    // A sole column headed "x" with angle asked for ends here, since the search above passes it
    // over and falls back to index 0.
    if (request.kind && named && *named != *request.kind) {
        return choiceProblem(TableProblemKind::kindConflict, name, *index + 1);
    }
    kind = request.kind ? request.kind : named;
    if (!kind) {
        return choiceProblem(TableProblemKind::noKind, name, *index + 1);
    }
    return std::vector<std::size_t>{*index};
}

}  // namespace

std::vector<std::string_view> namesOfKind(Measured kind) {
    switch (kind) {
        case Measured::angle:
            // The escaped bytes are the UTF-8 form of the accented first letter.
            return {"angle", "uhel", "\xC3\xBAhel", "f"};
        case Measured::x:
            return {"x"};
        case Measured::y:
            return {"y"};
    }
    return {};
}

SpeedData readSpeedData(const ByteReader& read, const TableSettings& settings,
                        const SpeedDataRequest& request) {
    SpeedData data;
    data.reading = readTable(
        read, settings, [&](const TableStart& start) { return choose(start, request, data.kind); });
    return data;
}

}  // namespace kyvadlo
