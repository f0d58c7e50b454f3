// The measurement table reader on any bytes: it ends with a table or with
// one problem of a known kind whose place lies in the file, and the bytes
// given in small pieces read exactly as the bytes given at once. The first
// byte picks the settings a user may give: the separator, the decimal
// comma, and the columns kept. Then the same bytes as the file of
// "kyvadlo speed --data": the command ends with results and at most a few
// warnings, or with a usage error or a run-time error's code and a message
// of its form.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/MeasurementTable.h"
#include "cli/CommandLine.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/MemoryFile.h"
#include "real/Real.h"
#include "tests/support/TypicalRun.h"

namespace {

using namespace kyvadlo;

std::string describe(const TableReading& r) {
    if (!r.problem) {
        return "a table of " + std::to_string(r.table.rows()) + " rows";
    }
    return "problem " + std::to_string(static_cast<int>(r.problem->kind)) + " at line " +
           std::to_string(r.problem->line) + " column " + std::to_string(r.problem->column);
}

bool sameReading(const TableReading& a, const TableReading& b) {
    if (a.problem.has_value() != b.problem.has_value()) {
        return false;
    }
    if (a.problem) {
        return a.problem->kind == b.problem->kind && a.problem->line == b.problem->line &&
               a.problem->column == b.problem->column && a.problem->field == b.problem->field &&
               a.problem->markLine == b.problem->markLine;
    }
    return a.table.header == b.table.header && a.table.columns == b.table.columns &&
           a.table.lines == b.table.lines && a.table.separator == b.table.separator &&
           a.table.mark == b.table.mark;
}

using fuzz::MemoryFile;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The speed command on the bytes as its data file, with the options of the
// first byte.
void runSpeedOn(std::string_view bytes, std::uint8_t choice) {
    static MemoryFile file("lab.csv");
    file.hold(bytes);
    std::vector<std::string> args{"speed", "--data", file.path()};
    args.insert(args.end(), typicalOptions.begin(), typicalOptions.end());
    const char* separators[] = {nullptr, ",", ";", "\t"};
    if (separators[choice & 3] != nullptr) {
        args.insert(args.end(), {"--separator", separators[choice & 3]});
    }
    if ((choice & 4) != 0) {
        args.emplace_back("--decimal-comma");
    }
    const char* kinds[] = {nullptr, "--angle", "--x", "--y"};
    if (kinds[(choice >> 3) & 3] != nullptr) {
        args.emplace_back(kinds[(choice >> 3) & 3]);
    }
    if ((choice & 32) != 0) {
        args.insert(args.end(), {"--format", (choice & 64) != 0 ? "json" : "csv"});
    }
    std::ostringstream out;
    std::ostringstream err;
    DialogueOptions dialogue;
    const Language language = (choice & 128) != 0 ? Language::czech : Language::english;
    const std::optional<int> status = runCommandLine(args, out, err, language, dialogue);
    FUZZ_CHECK(status.has_value(), "the command did not run");
    const std::string& message = err.str();
    if (*status == 0) {
        FUZZ_CHECK(!out.str().empty(), "a success without results");
        // Only warnings of deflections outside their range, a few at most.
        std::istringstream lines(message);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            FUZZ_CHECK(line.rfind("kyvadlo: warning: ", 0) == 0 ||
                           line.rfind("kyvadlo: varovani: ", 0) == 0 ||
                           line.rfind("kyvadlo: varování: ", 0) == 0,
                       "a message after a success: " + message);
        }
        FUZZ_CHECK(count <= 11, "a flood of warnings: " + message);
        return;
    }
    FUZZ_CHECK(out.str().empty(), "results after a failure: " + message);
    const std::string code = std::to_string(*status) + ")\n";
    const bool usage = *status == 2 && endsWith(message, "'kyvadlo --help'.\n");
    // Czech is written with diacritics ("běhu") or, in plain letters, without.
    const bool failure = endsWith(message, " error " + code) ||
                         endsWith(message, " behu " + code) || endsWith(message, " běhu " + code);
    FUZZ_CHECK(message.rfind("kyvadlo: ", 0) == 0 && (usage || failure),
               "a message of no known form: " + message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t choice = input.byte();
    TableSettings settings;
    const char separators[] = {0, ',', ';', '\t'};
    if (separators[choice & 3] != 0) {
        settings.separator = separators[choice & 3];
    }
    settings.decimalComma = (choice & 4) != 0 && settings.separator != ',';
    // Small limits, so that short inputs reach them too.
    settings.longestLine = (choice & 8) != 0 ? 40 : settings.longestLine;
    settings.mostRows = (choice & 16) != 0 ? 5 : settings.mostRows;
    const std::size_t piece = 1 + (choice >> 5);
    const std::string_view bytes = input.rest();
    const std::size_t lines =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));

    // The first column, or the first two where there are two.
    const ColumnChooser choose = [&](const TableStart& start) {
        FUZZ_CHECK(start.columns >= 1 && start.line >= 1 && start.line <= lines, "start");
        FUZZ_CHECK(start.names.empty() || start.names.size() == start.columns, "header");
        return ColumnChoice(start.columns >= 2 && (choice & 1) != 0 ? std::vector<std::size_t>{0, 1}
                                                                    : std::vector<std::size_t>{0});
    };

    TableReader whole(settings, choose);
    whole.add(bytes);
    const TableReading once = whole.finish();
    if (once.problem) {
        const TableProblem& p = *once.problem;
        FUZZ_CHECK(p.kind >= TableProblemKind::lineTooLong && p.kind <= TableProblemKind::noRows,
                   describe(once));
        FUZZ_CHECK(p.line <= lines && (p.line != 0 || p.kind == TableProblemKind::noRows),
                   describe(once));
        // A mark conflict names the line where the file's mark was set: an
        // earlier line, or the same one when two fields of a line differ.
        const bool markLineFits = p.kind == TableProblemKind::markConflict
                                      ? p.markLine >= 1 && p.markLine <= p.line
                                      : p.markLine == 0;
        FUZZ_CHECK(p.field.size() <= fieldShown && markLineFits, describe(once));
    } else {
        const Table& t = once.table;
        FUZZ_CHECK(t.rows() >= 1 && t.rows() <= settings.mostRows, describe(once));
        FUZZ_CHECK(std::is_sorted(t.lines.begin(), t.lines.end()) && t.lines.back() <= lines,
                   describe(once));
        for (const std::vector<double>& column : t.columns) {
            FUZZ_CHECK(column.size() == t.rows(), describe(once));
            for (const double v : column) {
                FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= Real::largest, describe(once));
            }
        }
    }

    TableReader pieces(settings, choose);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (!pieces.add(bytes.substr(at, piece))) {
            break;
        }
    }
    const TableReading inPieces = pieces.finish();
    FUZZ_CHECK(sameReading(once, inPieces),
               describe(once) + " at once but " + describe(inPieces) + " in pieces");

    runSpeedOn(bytes, choice);
    return 0;
}
