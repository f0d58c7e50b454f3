// Prints the runs that the page's tests in the browser make, as JSON: the
// keys, the parameter file before and after, the status, and the expected
// screen, made by the very helpers of the end-to-end tests.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/ComputationCases.h"
#include "tests/e2e/Expectations.h"

namespace {

using namespace kyvadlo;
using namespace kyvadlo::e2e;

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string optionalFile(const std::optional<std::string>& file) {
    return file ? jsonString(*file) : "null";
}

void print(const std::string& group, const RunCase& c, bool last) {
    const ExpectedScreen screen = screenOf(c.lines);
    std::string rows;
    for (const std::string& row : screen.rows) {
        rows += (rows.empty() ? "" : ", ") + jsonString(row);
    }
    std::printf(
        "  {\"name\": %s, \"file\": %s, \"keys\": %s, \"status\": %d, \"fileAfter\": %s,\n"
        "   \"cursor\": {\"row\": %d, \"column\": %d},\n   \"rows\": [%s]}%s\n",
        jsonString(group + "/" + c.name).c_str(), optionalFile(c.file).c_str(),
        jsonString(c.keys).c_str(), c.status,
        optionalFile(c.fileAfter ? c.fileAfter : c.file).c_str(), screen.cursor.row,
        screen.cursor.col, rows.c_str(), last ? "" : ",");
}

// What the page adds to the terminal's runs: parameters typed in and saved,
// a key that corrects a typed value, the pages paged with Page Down and
// Page Up, and the break.
std::vector<RunCase> pageCases() {
    const Lines typedIn = menuAfterEntering({"0.01", "1", "0.05", "1"});
    return {
        RunCase{"typed_in_and_saved", std::nullopt,
                answers({"n", "a", "0.01", "1", "0.05", "1", "1", "300", "2"}),
                concat({typedIn, {"1"}, typicalDeflectionLines(), graphQuestion("2"), {""}}), 0,
                typicalParameterFile},
        RunCase{
            "backspace", typicalParameterFileByHand, answers({"n", "n", "1", "3000\x7f", "2"}),
            concat({menuAfterLoading(), {"1"}, typicalDeflectionLines(), graphQuestion("2"), {""}}),
            0},
        // The derivation pages, paged with the keys themselves: down to page
        // three, back to two, on past four.
        RunCase{
            "pages_down_and_up", typicalParameterFileByHand,
            answers({"a"}) + times(2, pageDown) + pageUp + times(3, pageDown) + answers({"n", "3"}),
            concat({menuAfterLoading(), {"3", ""}}), 0},
        RunCase{"break_at_first_question",
                typicalParameterFileByHand,
                std::string(ctrlC),
                {expectedRow(DialogueText::mathematicsQuestion, "^C"), ""},
                255},
        RunCase{"break_while_typing", typicalParameterFileByHand,
                answers({"n", "n", "1"}) + "30" + std::string(ctrlC),
                concat({menuAfterLoading(),
                        {"1", expectedRow(DialogueText::bulletSpeedPrompt, "30^C"), ""}}),
                255},
    };
}

}  // namespace

int main() {
    struct Group {
        std::string name;
        std::vector<RunCase> cases;
    };
    const std::vector<Group> groups = {
        {"page", pageCases()},
        {"deflection", deflectionCases()},
        {"deflection_stop", deflectionStopCases()},
        {"bullet_speed", bulletSpeedCases()},
        {"bullet_speed_stop", bulletSpeedStopCases()},
    };
    std::printf("[\n");
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t i = 0; i < groups[g].cases.size(); ++i) {
            print(groups[g].name, groups[g].cases[i],
                  g + 1 == groups.size() && i + 1 == groups[g].cases.size());
        }
    }
    std::printf("]\n");
    return 0;
}
