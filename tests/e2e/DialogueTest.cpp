// The fixed order of the dialogue, its answers and its ways out, through the
// real program in a terminal.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/Expectations.h"

namespace kyvadlo::e2e {
namespace {

const Lines menuLoaded = menuAfterLoading();
const Lines menuOnly3 = concat({menuLoaded, {"3", ""}});
// Choice 2, the angle of the typical deflection; the last key ends the wait.
const std::string angleKeys = answers({"1", "56.61083"}) + " ";
const Lines angleLines =
    concat({bulletSpeedMenu(),
            {"1", expectedRow(DialogueText::anglePrompt, "56.61083"),
             expectedRow(DialogueText::speedWithoutDragResult, "300.00000"),
             expectedRow(DialogueText::speedWithDragResult, "300.47182"), ""}});

class FirstAnswerTest : public testing::TestWithParam<RunCase> {};
TEST_P(FirstAnswerTest, ShowsThePagesOnlyForAOrCapitalA) {
    runCase(GetParam());
}
// Each run then loads the parameters and ends at menu answer 3; an answer
// taken for a wrong one would leave the program waiting.
INSTANTIATE_TEST_SUITE_P(
    Dialogue, FirstAnswerTest,
    testing::Values(
        RunCase{"ano_with_four_page_downs", typicalParameterFileByHand,
                answers({"ano"}) + times(4, pageDown) + answers({"n", "3"}), menuOnly3, 0},
        RunCase{"n", typicalParameterFileByHand, answers({"n", "n", "3"}), menuOnly3, 0},
        RunCase{"capital_N", typicalParameterFileByHand, answers({"N", "n", "3"}), menuOnly3, 0},
        RunCase{"x", typicalParameterFileByHand, answers({"x", "n", "3"}), menuOnly3, 0},
        // An empty answer needs no second line.
        RunCase{"empty_line", typicalParameterFileByHand, answers({"", "n", "3"}), menuOnly3, 0},
        RunCase{"blank_then_a", typicalParameterFileByHand, answers({" a", "n", "3"}), menuOnly3,
                0}),
    caseName<RunCase>);

class SecondAnswerTest : public testing::TestWithParam<RunCase> {};
TEST_P(SecondAnswerTest, AsksForTheParametersOnlyForAOrCapitalA) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Dialogue, SecondAnswerTest,
    testing::Values(
        RunCase{"capital_A", typicalParameterFileByHand,
                answers({"n", "A", "0.01", "2", "0.05", "1", "3"}),
                concat({menuAfterEntering({"0.01", "2", "0.05", "1"}, "A"), {"3", ""}}), 0,
                enteredData},
        RunCase{"a", typicalParameterFileByHand, answers({"n", "a", "0.01", "2", "0.05", "1", "3"}),
                concat({menuAfterEntering({"0.01", "2", "0.05", "1"}, "a"), {"3", ""}}), 0,
                enteredData},
        RunCase{"ahoj", std::nullopt, answers({"n", "ahoj", "0.01", "2", "0.05", "1", "3"}),
                concat({menuAfterEntering({"0.01", "2", "0.05", "1"}, "ahoj"), {"3", ""}}), 0,
                enteredData},
        // Any other answer loads the file; a missing one stops the run with
        // nothing on the screen but the question, its answer and the message.
        RunCase{"n_without_file",
                std::nullopt,
                answers({"n", "n"}),
                {expectedRow(DialogueText::parametersQuestion, "n"), runTimeError(2), ""},
                2},
        RunCase{"x_without_file",
                std::nullopt,
                answers({"n", "x"}),
                {expectedRow(DialogueText::parametersQuestion, "x"), runTimeError(2), ""},
                2},
        RunCase{"empty_line_without_file",
                std::nullopt,
                answers({"n", ""}),
                {expectedText(DialogueText::parametersQuestion), runTimeError(2), ""},
                2},
        RunCase{"blank_then_a_without_file",
                std::nullopt,
                answers({"n", " a"}),
                {expectedRow(DialogueText::parametersQuestion, " a"), runTimeError(2), ""},
                2}),
    caseName<RunCase>);

class MenuAnswerTest : public testing::TestWithParam<RunCase> {};
TEST_P(MenuAnswerTest, TakesTheLowEightBitsOfTheTypedNumber) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Dialogue, MenuAnswerTest,
    testing::Values(
        RunCase{"1", typicalParameterFileByHand, answers({"n", "n", "1", "300", "2"}),
                concat({menuLoaded, {"1"}, typicalDeflectionLines(), graphQuestion("2"), {""}}), 0},
        RunCase{"257", typicalParameterFileByHand, answers({"n", "n", "257", "300", "2"}),
                concat({menuLoaded, {"257"}, typicalDeflectionLines(), graphQuestion("2"), {""}}),
                0},
        RunCase{"2", typicalParameterFileByHand, answers({"n", "n", "2"}) + angleKeys,
                concat({menuLoaded, {"2"}, angleLines}), 0},
        RunCase{"258", typicalParameterFileByHand, answers({"n", "n", "258"}) + angleKeys,
                concat({menuLoaded, {"258"}, angleLines}), 0},
        RunCase{"minus_254", typicalParameterFileByHand, answers({"n", "n", "-254"}) + angleKeys,
                concat({menuLoaded, {"-254"}, angleLines}), 0},
        // Answers that lead nowhere end the run silently.
        RunCase{"0", typicalParameterFileByHand, answers({"n", "n", "0"}),
                concat({menuLoaded, {"0", ""}}), 0},
        RunCase{"3", typicalParameterFileByHand, answers({"n", "n", "3"}), menuOnly3, 0},
        RunCase{"minus_1", typicalParameterFileByHand, answers({"n", "n", "-1"}),
                concat({menuLoaded, {"-1", ""}}), 0},
        RunCase{"x", typicalParameterFileByHand, answers({"n", "n", "x"}),
                concat({menuLoaded, {"x", runTimeError(106), ""}}), 106},
        // b is formed before the answer is looked at.
        RunCase{"3_with_no_mass", parameterFile({"0", "0", "0.05", "1"}), answers({"n", "n", "3"}),
                concat({menuLoaded, {"3", runTimeError(200), ""}}), 200},
        // After the deflection the run ends whatever the graph answer; 2 does
        // not lead into the bullet speed.
        RunCase{"1_then_graph_answer_2_with_keys_left", typicalParameterFileByHand,
                answers({"n", "n", "1", "300", "2", "1", "90"}),
                concat({menuLoaded, {"1"}, typicalDeflectionLines(), graphQuestion("2"), {""}}),
                0}),
    caseName<RunCase>);

class BreakTest : public testing::TestWithParam<RunCase> {};
TEST_P(BreakTest, CtrlCShowsCaretCAndEndsWith255) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    Dialogue, BreakTest,
    testing::Values(RunCase{"at_first_question",
                            typicalParameterFileByHand,
                            std::string(ctrlC),
                            {expectedRow(DialogueText::mathematicsQuestion, "^C"), ""},
                            255},
                    // Keys typed after the break are dropped, not taken.
                    RunCase{"with_keys_typed_ahead",
                            typicalParameterFileByHand,
                            std::string(ctrlC) + answers({"n", "n", "3"}),
                            {expectedRow(DialogueText::mathematicsQuestion, "^C"), ""},
                            255}),
    caseName<RunCase>);

// Keys typed before the break but not yet taken go with it; these wait until
// the program has shown what was typed.
struct TypedThenBreak {
    std::string name;
    std::string keys;
    Lines shown;  // with the cursor behind the typed text
};
void PrintTo(const TypedThenBreak& c, std::ostream* out) {
    *out << c.name;
}

class BreakWhileTypingTest : public testing::TestWithParam<TypedThenBreak> {};
TEST_P(BreakWhileTypingTest, CtrlCEndsTheLineWith255) {
    const TypedThenBreak& c = GetParam();
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    {
        PtySession s(box, kyvadlo());
        ASSERT_TRUE(waitForStart(s));
        s.type(c.keys);
        ASSERT_TRUE(waitForScreen(s, screenOf(c.shown)));
        s.type(ctrlC);
        EXPECT_EQ(s.waitExit(), 255);
        Lines broken = c.shown;
        broken.back() += "^C";
        broken.emplace_back();
        EXPECT_TRUE(showsScreen(s, screenOf(broken)));
        expectTerminalRestored(s);
    }
    // Nothing was saved.
    EXPECT_EQ(box.readFile(dataFile), typicalParameterFileByHand);
    EXPECT_EQ(box.entries(), std::set<std::string>{dataFile});
}
INSTANTIATE_TEST_SUITE_P(
    Dialogue, BreakWhileTypingTest,
    testing::Values(TypedThenBreak{"first_answer",
                                   "ano",
                                   {expectedRow(DialogueText::mathematicsQuestion, "ano")}},
                    TypedThenBreak{"second_value",
                                   answers({"n", "a", "0.01"}) + "2",
                                   {expectedRow(DialogueText::parametersQuestion, "a"),
                                    expectedRow(DialogueText::bulletMassPrompt, "0.01"),
                                    expectedRow(DialogueText::pendulumMassPrompt, "2")}}),
    caseName<TypedThenBreak>);

class LineEndTest : public testing::TestWithParam<RunCase> {};
TEST_P(LineEndTest, WrapsAndScrollsLikeTheConsole) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Dialogue, LineEndTest,
                         testing::Values(
                             // A typed line that ends in the last column has already moved the
                             // cursor to the next line; its Enter then leaves one empty line.
                             RunCase{"typed_line_of_80_columns", typicalParameterFileByHand,
                                     answers({"n", "n" + std::string(57, 'x'), "3"}),
                                     Lines{expectedRow(DialogueText::parametersQuestion, "n") +
                                               std::string(57, 'x'),
                                           "", expectedText(DialogueText::menuTitle),
                                           expectedText(DialogueText::menuDeflection),
                                           expectedText(DialogueText::menuBulletSpeed), "3", ""},
                                     0},
                             // 29 lines: the first four scroll away.
                             RunCase{"more_lines_than_the_screen", typicalParameterFileByHand,
                                     answers({"n", "a", "0.01", "1", "0.05", "1", "1", "300", "2"}),
                                     concat({menuAfterEntering({"0.01", "1", "0.05", "1"}),
                                             {"1"},
                                             typicalDeflectionLines(),
                                             graphQuestion("2"),
                                             {""}}),
                                     0, typicalParameterFile}),
                         caseName<RunCase>);

// Answering each prompt once it shows gives the same run as typing ahead.
TEST(DialogueTest, PromptByPromptAsTypedAhead) {
    Sandbox box;
    PtySession s(box, kyvadlo());
    const auto step = [&s](int row, const std::string& shown, std::string_view keys) {
        ASSERT_TRUE(s.waitForRow(row, shown));
        s.type(keys);
    };
    step(1, expectedText(DialogueText::mathematicsQuestion), "n\r");
    step(1, expectedText(DialogueText::parametersQuestion), "a\r");
    step(2, expectedText(DialogueText::bulletMassPrompt), "0.01\r");
    step(3, expectedText(DialogueText::pendulumMassPrompt), "1\r");
    step(4, expectedText(DialogueText::radiusPrompt), "0.05\r");
    step(5, expectedText(DialogueText::cordLengthPrompt), "1\r");
    step(8, expectedText(DialogueText::menuBulletSpeed), "1\r");
    step(10, expectedText(DialogueText::bulletSpeedPrompt), "300\r");
    // 28 lines by now, the cursor behind the graph question on the last row.
    step(25, expectedText(DialogueText::graphQuestion), "2\r");
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_TRUE(showsScreen(s, screenOf(concat({menuAfterEntering({"0.01", "1", "0.05", "1"}),
                                                {"1"},
                                                typicalDeflectionLines(),
                                                graphQuestion("2"),
                                                {""}}))));
    expectTerminalRestored(s);
}

// The message of a run-time error goes to standard output after the console
// is closed: at the cursor when that is the terminal, else into the file.
TEST(DialogueTest, RunTimeErrorMessageOnRedirectedStandardOutput) {
    Sandbox box;
    PtySession s(box, kyvadlo(/*stdoutToFile=*/true));
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"n", "n"}));
    EXPECT_EQ(s.waitExit(), 2);
    EXPECT_TRUE(showsScreen(s, screenOf({expectedRow(DialogueText::parametersQuestion, "n"), ""})));
    expectTerminalRestored(s);
    const std::string out = box.standardOutput();
    EXPECT_TRUE(rowMatches(out, runTimeError(2) + "\r\n")) << "standard output: \"" << out << "\"";
}

}  // namespace
}  // namespace kyvadlo::e2e
