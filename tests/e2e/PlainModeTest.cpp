// The dialogue as a stream of lines: whole dialogues fed through standard
// input, standard output compared line for line; the same mode where there is
// no terminal at all and on a terminal that cannot move its cursor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/Expectations.h"
#include "tests/support/Lines.h"
#include "tests/support/PipedRun.h"
#include "tests/support/ProgramTexts.h"

namespace kyvadlo::e2e {
namespace {

using kyvadlo::testing::linesOf;

// The pages as a stream: each after an empty line, under a line naming it.
Lines allPages() {
    Lines lines;
    // Page 1 begins with an empty line and "--- 1/4 ---". The 4 is written out in the heading
    // while the loop follows derivationPageCount, so a change in the number of pages concerns
    // both.
    for (int page = 1; page <= derivationPageCount; ++page) {
        lines.push_back("");
        lines.push_back("--- " + std::to_string(page) + "/4 ---");
        for (std::string_view line : derivationPageLines(Edition::original, page)) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

// Piped answers are not echoed, so in these expected lines a prompt stands alone and the text
// after it begins a new line. The screen tests expect the answer behind the prompt instead.
const Lines upToParameters = {"", expectedText(DialogueText::mathematicsQuestion), "",
                              expectedText(DialogueText::parametersQuestion)};
const Lines menu = {expectedText(DialogueText::menuTitle),
                    expectedText(DialogueText::menuDeflection),
                    expectedText(DialogueText::menuBulletSpeed)};
const Lines parameterPrompts = {
    expectedText(DialogueText::bulletMassPrompt), expectedText(DialogueText::pendulumMassPrompt),
    expectedText(DialogueText::radiusPrompt), expectedText(DialogueText::cordLengthPrompt)};
// The rows hang together for a cord of length 1: the sine of 56.61083 degrees is 0.83495, the x
// row, and 1 minus its cosine is 0.44968, the y row. The rows with drag agree in the same way,
// 56.51410 degrees giving 0.83402 and 0.44827.
const Lines typicalDeflection = {
    expectedText(DialogueText::bulletSpeedPrompt),
    expectedText(DialogueText::withoutDragHeading),
    expectedRow(DialogueText::xResult, "0.83495"),
    expectedRow(DialogueText::yResult, "0.44968"),
    expectedRow(DialogueText::angleResult, "56.61083"),
    "",
    expectedRow(DialogueText::k1Result, "0.09520"),
    expectedRow(DialogueText::k2Result, "19.61954"),
    expectedRow(DialogueText::k3Result, "-10.79687"),
    expectedRow(DialogueText::bResult, "0.00243"),
    "",
    expectedText(DialogueText::balanceEquation),
    "",
    expectedText(DialogueText::withDragHeading),
    expectedRow(DialogueText::xResult, "0.83402"),
    expectedRow(DialogueText::yResult, "0.44827"),
    expectedRow(DialogueText::angleResult, "56.51410"),
    "",
    expectedText(DialogueText::graphQuestion),
};
const Lines speedMenu = {
    expectedText(DialogueText::speedMenuTitle), expectedText(DialogueText::speedMenuAngle),
    expectedText(DialogueText::speedMenuX), expectedText(DialogueText::speedMenuY)};

// The cases fill the fields by position, so their order matters. The last two have defaults and
// are mostly left out; a case that expects text on standard error must first give std::nullopt for
// fileAfter.
struct PlainCase {
    std::string name;
    std::optional<std::string> file;  // Kyvadlo.Dat before the run; none when missing
    std::string input;                // standard input, whole
    Lines out;                        // standard output, line for line
    int status;
    std::optional<std::string> fileAfter = std::nullopt;  // Kyvadlo.Dat after; unchanged if none
    std::string err = "";                                 // standard error
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlainCase; a failing case is then shown by its name.
void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.name;
}

// Each run gets a sandbox of its own, so a file saved by one case cannot be loaded by another.
void checkRun(const PlainCase& c, const std::vector<std::string>& argv) {
    Sandbox sandbox;
    if (c.file) {
        sandbox.writeFile(dataFile, *c.file);
    }
    const PipedRun run = runPiped(sandbox.workDir(), argv, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(linesOf(run.out), c.out);
    // This check and the next look at the raw bytes, not at the split lines, so a stray control
    // sequence or an unended last line is reported by name.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no control sequence";
    EXPECT_TRUE(run.out.empty() || run.out.back() == '\n') << "the last line is ended";
    EXPECT_EQ(run.err, c.err);
    // With neither fileAfter nor file given, both sides must be empty: the run may not create a
    // file. That is what happens when the input ends after the first parameter, since nothing is
    // saved before all four are in.
    EXPECT_EQ(sandbox.readFile(dataFile), c.fileAfter ? c.fileAfter : c.file);
}

// Both tests below run over the same cases, so the option and the missing terminal must give
// identical output, status and file.
class PlainDialogue : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainDialogue, WritesTheDialogueAsLines) {
    checkRun(GetParam(), {KYVADLO_BINARY, "--plain"});
}

// With no terminal at all the dialogue is a stream of lines unasked.
TEST_P(PlainDialogue, IsTheDialogueWithoutATerminal) {
    checkRun(GetParam(), {KYVADLO_BINARY});
}

// The angle 56.61083 gives back the speed 300.00000, whereas x rounded to 0.83495 gives 299.99903:
// the difference comes from the five decimals, not from the CRLF input. A last answer without a
// line end still counts. "3OO" holds two letters O and stops with 106. Run-time errors go to
// standard output and keep a "\r" before the line feed; input that ends at a prompt gives 252 and
// a message on standard error instead.
INSTANTIATE_TEST_SUITE_P(
    Plain, PlainDialogue,
    ::testing::Values(
        PlainCase{"deflection_with_the_parameters_entered", std::nullopt,
                  "n\na\n0.01\n1\n0.05\n1\n1\n300\n2\n",
                  concat({upToParameters, parameterPrompts, menu, typicalDeflection}), 0,
                  typicalParameterFile},
        PlainCase{"speed_from_the_angle_loaded", typicalParameterFile, "n\nn\n2\n1\n56.61083\n",
                  concat({upToParameters,
                          menu,
                          speedMenu,
                          {expectedText(DialogueText::anglePrompt),
                           expectedRow(DialogueText::speedWithoutDragResult, "300.00000"),
                           expectedRow(DialogueText::speedWithDragResult, "300.47182")}}),
                  0},
        PlainCase{"speed_from_x_with_crlf_lines", typicalParameterFile,
                  "n\r\nn\r\n2\r\n2\r\n0.83495\r\n",
                  concat({upToParameters,
                          menu,
                          speedMenu,
                          {expectedText(DialogueText::xPrompt),
                           expectedRow(DialogueText::speedWithoutDragResult, "299.99903"),
                           expectedRow(DialogueText::speedWithDragResult, "300.47085")}}),
                  0},
        PlainCase{"pages_one_after_another", typicalParameterFile, "a\nn\n3\n",
                  concat({{"", expectedText(DialogueText::mathematicsQuestion)},
                          allPages(),
                          {"", expectedText(DialogueText::parametersQuestion)},
                          menu}),
                  0},
        PlainCase{"the_last_answer_without_a_line_end", typicalParameterFile, "n\nn\n2\n1\n0",
                  concat({upToParameters,
                          menu,
                          speedMenu,
                          {expectedText(DialogueText::anglePrompt),
                           expectedRow(DialogueText::speedWithoutDragResult, "0.00000"),
                           expectedRow(DialogueText::speedWithDragResult, "0.00000")}}),
                  0},
        PlainCase{"no_parameter_file", std::nullopt, "n\nn\n",
                  concat({upToParameters, {expectedRunTimeError(2, "loadParameters") + "\r"}}), 2},
        PlainCase{"a_malformed_speed", typicalParameterFile, "n\nn\n1\n3OO\n",
                  concat({upToParameters,
                          menu,
                          {expectedText(DialogueText::bulletSpeedPrompt),
                           expectedRunTimeError(106, "readReal") + "\r"}}),
                  106},
        PlainCase{"the_graph_without_a_display", typicalParameterFile, "n\nn\n1\n300\n1\n",
                  concat({upToParameters,
                          menu,
                          typicalDeflection,
                          {expectedText(DialogueText::graphicsNotInitialized)}}),
                  1},
        PlainCase{"the_input_ends_at_a_prompt", std::nullopt, "n\na\n0.01\n",
                  concat({upToParameters,
                          {expectedText(DialogueText::bulletMassPrompt),
                           expectedText(DialogueText::pendulumMassPrompt)}}),
                  252, std::nullopt, expectedText(DialogueText::inputEnded) + "\n"},
        PlainCase{"no_input_at_all",
                  std::nullopt,
                  "",
                  {"", expectedText(DialogueText::mathematicsQuestion)},
                  252,
                  std::nullopt,
                  expectedText(DialogueText::inputEnded) + "\n"}),
    caseName<PlainCase>);

// A terminal that cannot move its cursor gets the stream of lines; the
// terminal keeps its own line editing, so a typed line can be corrected.
TEST(PlainTerminal, ADumbTerminalGetsNoEscapeByte) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, typicalParameterFile);
    Launch launch = kyvadlo();
    // The option --plain is not given here: the terminal's type alone has to bring on the stream
    // of lines.
    launch.environment = {"TERM=dumb"};
    PtySession session(sandbox, launch);
    // Each answer is typed only once its prompt has arrived, so a prompt that never comes stops
    // the test at that step.
    ASSERT_TRUE(session.waitForText(programText(DialogueText::mathematicsQuestion)));
    session.type("n\n");
    ASSERT_TRUE(session.waitForText(programText(DialogueText::parametersQuestion)));
    session.type("n\n");
    ASSERT_TRUE(session.waitForText(programText(DialogueText::menuBulletSpeed)));
    session.type("1\n");
    ASSERT_TRUE(session.waitForText(programText(DialogueText::bulletSpeedPrompt)));
    // The two string parts are joined at run time because a hex escape takes in all hex digits
    // after it: written in one literal, the zeros would become part of the last "\x7f".
    session.type(std::string("399\x7f\x7f") + "00\n");  // "399", two erased, "00": 300
    ASSERT_TRUE(session.waitForText(programText(DialogueText::graphQuestion)));
    session.type("2\n");
    EXPECT_EQ(session.waitExit(), 0);
    // These two angles belong to the speed 300, so they show that the corrected line was read and
    // not the digits first typed.
    EXPECT_TRUE(session.screenHolds(expectedRow(DialogueText::angleResult, "56.61083")))
        << session.screenDump();
    EXPECT_TRUE(session.screenHolds(expectedRow(DialogueText::angleResult, "56.51410")))
        << session.screenDump();
    // Searched in everything the program sent, since an escape sequence leaves no visible trace on
    // the screen.
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
    EXPECT_TRUE(session.modesRestored());
}

// After the speeds the wait for a key reads one line at a terminal, and a
// Ctrl-C there ends the run with 255 as in the screen dialogue.
TEST(PlainTerminal, TheWaitReadsALineAndCtrlCEndsWith255) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, typicalParameterFile);
    Launch launch = kyvadlo();
    // Here the terminal is an ordinary one, and the option alone asks for lines.
    launch.argv.push_back("--plain");
    {
        PtySession session(sandbox, launch);
        ASSERT_TRUE(session.waitForText(programText(DialogueText::mathematicsQuestion)));
        // All answers go in at once; the terminal holds them until the program reads them line by
        // line.
        session.type("n\nn\n2\n1\n56.61083\n");
        ASSERT_TRUE(
            session.waitForText(programText(DialogueText::speedWithDragResult) + "300.47182"));
        // Still running 300 ms after the last result means that it waits. In the piped cases above
        // the input is over after the angle, and the run ends with 0 without a further line.
        EXPECT_FALSE(session.endsWithin(std::chrono::milliseconds(300))) << "it waits for a line";
        session.type("\n");
        EXPECT_EQ(session.waitExit(), 0);
    }
    {
        PtySession session(sandbox, launch);
        ASSERT_TRUE(session.waitForText(programText(DialogueText::mathematicsQuestion)));
        // Byte 3 is what Ctrl-C sends. It is typed at the first question, before any answer, and
        // the terminal's modes must be restored on this way out as well.
        session.type("\x03");
        EXPECT_EQ(session.waitExit(), 255);
        EXPECT_TRUE(session.modesRestored());
    }
}

// --plain belongs to the dialogue; beside a command it is a usage error.
TEST(PlainOption, TakesNoCommand) {
    Sandbox sandbox;
    // The command would be valid by itself up to its missing parameters, so the message is only
    // searched for the hint that ends a usage error; standard output must stay empty.
    const PipedRun run =
        runPiped(sandbox.workDir(), {KYVADLO_BINARY, "--plain", "deflection", "--vs", "300"}, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Try 'kyvadlo --help'."), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace kyvadlo::e2e
