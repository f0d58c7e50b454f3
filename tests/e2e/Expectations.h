#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/ExpectedTexts.h"
#include "tests/support/Keys.h"
#include "tests/support/PtySession.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::e2e {

using Lines = std::vector<std::string>;

inline const std::string dataFile = "Kyvadlo.Dat";

// Lines joined in order.
Lines concat(std::initializer_list<Lines> parts);

// A parameter file of the given value texts, one a line.
std::string parameterFile(std::initializer_list<std::string_view> values,
                          std::string_view lineEnd = "\r\n");
// ms = 0.01, mk = 2, r = 0.05, l = 1 as the program saves them.
inline const std::string enteredData = parameterFile(
    {" 1.0000000000E-02", " 2.0000000000E+00", " 5.0000000000E-02", " 1.0000000000E+00"});

// How kyvadlo is started.
Launch kyvadlo(bool stdoutToFile = false, bool unprivileged = false);

// The first question is on the screen: the program has taken over its
// terminal, and keys typed from now on go to it (typed earlier, the
// terminal itself would echo them).
testing::AssertionResult waitForStart(PtySession& session);

// The screen that these lines make when written from the top of a cleared
// screen: the last 25 of them (the rest scrolled away), the cursor at the
// end of the last. An expected row may hold "<where>" for the location of a
// run-time error message: any text that is not empty.
struct ExpectedScreen {
    Lines rows;
    Cursor cursor;
};
ExpectedScreen screenOf(const Lines& lines);
bool rowMatches(const std::string& actual, const std::string& expected);
bool shows(const PtySession& session, const ExpectedScreen& expected);
testing::AssertionResult showsScreen(const PtySession& session, const ExpectedScreen& expected);
testing::AssertionResult waitForScreen(PtySession& session, const ExpectedScreen& expected);

// A run-time error message line.
std::string runTimeError(int code);

// The terminal as the program found it, and its main screen kept.
void expectTerminalRestored(const PtySession& session);

// The dialogue up to the main menu, parameters loaded from the file.
Lines menuAfterLoading(std::string_view secondAnswer = "n");
// The dialogue up to the main menu, parameters typed in (the four texts).
Lines menuAfterEntering(std::initializer_list<std::string_view> values,
                        std::string_view secondAnswer = "a");

// The printed values of one deflection, as the screen shows them.
struct Deflection {
    std::string x;  // behind xResult
    std::string y;  // behind yResult
    std::string f;  // behind angleResult, degrees
};
struct Coefficients {
    std::string k1, k2, k3, b;
};
// The lines of choice 1 from the prompt for the speed (typed `vs`) to the
// deflection with drag.
Lines deflectionLines(std::string_view vs, const Deflection& noDrag, const Coefficients& k,
                      const Deflection& drag);
// Choice 1 with the typical data and vs = 300.
Lines typicalDeflectionLines();
// The empty line and the graph question with its typed answer.
Lines graphQuestion(std::string_view answer);
// The sub-menu of choice 2.
Lines bulletSpeedMenu();

// A run from the first question to the end, as data.
struct RunCase {
    std::string name;
    std::optional<std::string> file;  // Kyvadlo.Dat before the run; none when missing
    std::string keys;                 // typed once the first question shows
    Lines lines;                      // the last screen, as for screenOf
    int status;
    std::optional<std::string> fileAfter = std::nullopt;  // Kyvadlo.Dat after; unchanged if none
};
void PrintTo(const RunCase& c, std::ostream* out);

// Runs the case in a fresh folder and checks the screen, the status, the
// terminal, the parameter file and that nothing else was left in the folder.
void runCase(const RunCase& c);

// Test names from the cases' names.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace kyvadlo::e2e
