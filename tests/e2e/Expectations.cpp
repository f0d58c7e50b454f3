/*
 * Builds the screens the dialogue should show as lists of plain lines, and compares them with what
 * a pseudo-terminal session shows. The builders for menus, deflections and questions return lines
 * that concat can join; screenOf turns lines into rows and a cursor, and shows, showsScreen and
 * waitForScreen compare, report and wait on that form. runCase takes a whole run given as data
 * through folder, start, keys and exit, then checks screen, terminal and files.
 */
#include "tests/e2e/Expectations.h"

#include <cstdio>
#include <sstream>

#include "tests/e2e/ExpectedTexts.h"

namespace kyvadlo::e2e {

namespace {

constexpr std::string_view wherePlaceholder = "<where>";

// For a text of spaces only, the search gives npos, and npos + 1 wraps to 0, so the whole text is
// erased and the row compares as empty.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The last value gets its line end too: "1" and "2" with the default end give six bytes, 1 CR LF 2
// CR LF. No values give an empty file.
std::string parameterFile(std::initializer_list<std::string_view> values,
                          std::string_view lineEnd) {
    std::string bytes;
    for (std::string_view value : values) {
        bytes.append(value);
        bytes.append(lineEnd);
    }
    return bytes;
}

Launch kyvadlo(bool stdoutToFile, bool unprivileged) {
    return Launch{{KYVADLO_BINARY}, stdoutToFile, unprivileged};
}

testing::AssertionResult waitForStart(PtySession& session) {
    return session.waitForRow(1, expectedText(DialogueText::mathematicsQuestion));
}

ExpectedScreen screenOf(const Lines& lines) {
    ExpectedScreen screen;
    // With 27 lines, such as the 8 of menuAfterEntering for four values, the 17 of deflectionLines
    // and the 2 of graphQuestion, first is 2. The comparison keeps the unsigned subtraction from
    // wrapping when there are fewer lines than rows.
    const std::size_t first = lines.size() > static_cast<std::size_t>(screenRows)
                                  ? lines.size() - static_cast<std::size_t>(screenRows)
                                  : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        screen.rows.push_back(trimmed(lines[i]));
    }
    const std::string& last = lines.empty() ? std::string() : lines.back();
    // Must come before the resize, while the row count still tells where the text ends. The last
    // line counts untrimmed, as a trailing space moves the cursor: "b= " as the third line puts it
    // at row 3, column 4.
    screen.cursor = Cursor{static_cast<int>(screen.rows.size()), static_cast<int>(last.size()) + 1};
    screen.rows.resize(screenRows);
    return screen;
}

bool rowMatches(const std::string& actual, const std::string& expected) {
    const auto at = expected.find(wherePlaceholder);
    if (at == std::string::npos) {
        return actual == expected;
    }
    const std::string_view before = std::string_view(expected).substr(0, at);
    const std::string_view after = std::string_view(expected).substr(at + wherePlaceholder.size());
    // The strict comparison demands at least one character for the location and keeps the two
    // parts from overlapping: "Runtime error 002 at ." has just the 21 + 1 characters of both
    // parts and does not match.
    return actual.size() > before.size() + after.size() && actual.starts_with(before) &&
           actual.ends_with(after);
}

// Indexes both lists up to screenRows, so an expected screen needs its full height, which the
// resize in screenOf gives it.
bool shows(const PtySession& session, const ExpectedScreen& expected) {
    const Lines actual = session.rows();
    for (int n = 0; n < screenRows; ++n) {
        if (!rowMatches(actual[n], expected.rows[n])) {
            return false;
        }
    }
    return session.cursor() == expected.cursor;
}

// Goes through the rows a second time after a mismatch, so that the message names each differing
// row, counted from 1, ahead of both whole screens.
testing::AssertionResult showsScreen(const PtySession& session, const ExpectedScreen& expected) {
    if (shows(session, expected)) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure() << "the screen differs from the expected one:\n";
    const Lines actual = session.rows();
    for (int n = 0; n < screenRows; ++n) {
        if (!rowMatches(actual[n], expected.rows[n])) {
            failure << "row " << n + 1 << ": expected \"" << expected.rows[n] << "\"\n"
                    << "         actual \"" << actual[n] << "\"\n";
        }
    }
    if (session.cursor() != expected.cursor) {
        failure << "cursor expected " << expected.cursor << ", actual " << session.cursor() << "\n";
    }
    failure << "expected screen:\n";
    for (int n = 0; n < screenRows; ++n) {
        failure << (n + 1 < 10 ? " " : "") << n + 1 << "|" << expected.rows[n] << "\n";
    }
    return failure << "actual " << session.screenDump();
}

testing::AssertionResult waitForScreen(PtySession& session, const ExpectedScreen& expected) {
    const auto waited = session.waitFor(
        [&expected](const PtySession& s) { return shows(s, expected); }, "the expected screen");
    if (waited) {
        return waited;
    }
    // A wait of zero only asks whether the program is already gone, which tells an early end from
    // a program still running with another screen.
    const bool ended = session.endsWithin(std::chrono::milliseconds(0));
    return testing::AssertionFailure()
           << (ended ? "the program ended" : "timed out") << " before showing the expected screen; "
           << showsScreen(session, expected).message();
}

// With the placeholder as its location, the line matches in rowMatches whatever location the
// program prints.
std::string runTimeError(int code) {
    return expectedRunTimeError(code, wherePlaceholder);
}

void expectTerminalRestored(const PtySession& session) {
    EXPECT_TRUE(session.modesRestored());
    EXPECT_FALSE(session.altScreenUsed()) << "the program switched to the alternate screen";
}

Lines menuAfterLoading(std::string_view secondAnswer) {
    return {expectedRow(DialogueText::parametersQuestion, secondAnswer),
            expectedRow(DialogueText::menuTitle), expectedRow(DialogueText::menuDeflection),
            expectedRow(DialogueText::menuBulletSpeed)};
}

Lines menuAfterEntering(std::initializer_list<std::string_view> values,
                        std::string_view secondAnswer) {
    // In the order of the rows on the screen; values are paired with them by position, so there
    // may be at most four.
    static constexpr DialogueText prompts[] = {
        DialogueText::bulletMassPrompt, DialogueText::pendulumMassPrompt,
        DialogueText::radiusPrompt, DialogueText::cordLengthPrompt};
    Lines lines = {expectedRow(DialogueText::parametersQuestion, secondAnswer)};
    std::size_t i = 0;
    for (std::string_view value : values) {
        lines.push_back(expectedRow(prompts[i++], value));
    }
    const Lines menu = menuAfterLoading();
    // The first menu row is the parameters question, which lines already holds with this call's
    // answer. Four values give 1 + 4 + 3 = 8 lines.
    lines.insert(lines.end(), menu.begin() + 1, menu.end());
    return lines;
}

Lines deflectionLines(std::string_view vs, const Deflection& noDrag, const Coefficients& k,
                      const Deflection& drag) {
    return {expectedRow(DialogueText::bulletSpeedPrompt, vs),
            expectedRow(DialogueText::withoutDragHeading),
            expectedRow(DialogueText::xResult, noDrag.x),
            expectedRow(DialogueText::yResult, noDrag.y),
            expectedRow(DialogueText::angleResult, noDrag.f),
            "",
            expectedRow(DialogueText::k1Result, k.k1),
            expectedRow(DialogueText::k2Result, k.k2),
            expectedRow(DialogueText::k3Result, k.k3),
            expectedRow(DialogueText::bResult, k.b),
            "",
            expectedRow(DialogueText::balanceEquation),
            "",
            expectedRow(DialogueText::withDragHeading),
            expectedRow(DialogueText::xResult, drag.x),
            expectedRow(DialogueText::yResult, drag.y),
            expectedRow(DialogueText::angleResult, drag.f)};
}

// Fixed texts, so a change in the program's arithmetic or rounding shows up. In both results x is
// the sine of f and y is 1 minus its cosine: 56.61083 degrees gives 0.83495 and 0.44968.
Lines typicalDeflectionLines() {
    return deflectionLines("300", {"0.83495", "0.44968", "56.61083"},
                           {"0.09520", "19.61954", "-10.79687", "0.00243"},
                           {"0.83402", "0.44827", "56.51410"});
}

Lines graphQuestion(std::string_view answer) {
    return {"", expectedRow(DialogueText::graphQuestion, answer)};
}

Lines bulletSpeedMenu() {
    return {expectedRow(DialogueText::speedMenuTitle), expectedRow(DialogueText::speedMenuAngle),
            expectedRow(DialogueText::speedMenuX), expectedRow(DialogueText::speedMenuY)};
}

// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of its
// bytes.
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

void runCase(const RunCase& c) {
    Sandbox box;
    if (c.file) {
        box.writeFile(dataFile, *c.file);
    }
    // Taken before the program starts, so that a difference at the end comes from the run.
    auto before = box.entries();
    {
        PtySession session(box, kyvadlo());
        // A failure here leaves runCase at once, so no keys are typed too early; the later checks
        // are not fatal and all report.
        ASSERT_TRUE(waitForStart(session));
        session.type(c.keys);
        EXPECT_EQ(session.waitExit(), c.status) << session.screenDump();
        EXPECT_TRUE(showsScreen(session, screenOf(c.lines)));
        expectTerminalRestored(session);
    }
    // Without fileAfter the file must be as it was before the run; with neither set, the expected
    // value is an empty optional.
    const auto fileAfter = c.fileAfter ? c.fileAfter : c.file;
    EXPECT_EQ(box.readFile(dataFile), fileAfter) << "the parameter file";
    auto after = box.entries();
    // The parameter file has its own check above and may be created by the run, so it is taken out
    // of both listings.
    before.erase(dataFile);
    after.erase(dataFile);
    EXPECT_EQ(after, before) << "files left in the folder besides " << dataFile;
}

}  // namespace kyvadlo::e2e
