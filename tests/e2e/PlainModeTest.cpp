// The dialogue as a stream of lines: whole dialogues fed through standard
// input, standard output compared line for line; the same mode where there is
// no terminal at all and on a terminal that cannot move its cursor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/PageTexts.h"
#include "tests/e2e/Expectations.h"
#include "tests/support/Lines.h"
#include "tests/support/PipedRun.h"

namespace kyvadlo::e2e {
namespace {

using kyvadlo::testing::linesOf;

// The pages as a stream: each after an empty line, under a line naming it.
Lines allPages() {
    // The stream names each page by its number, as in "--- 2/4 ---". The total is a literal here,
    // so it has to change together with derivationPageCount.
    Lines lines;
    for (int page = 1; page <= derivationPageCount; ++page) {
        lines.push_back("");
        lines.push_back("--- " + std::to_string(page) + "/4 ---");
        for (std::string_view line : derivationPageLines(page)) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

// Answers read from a pipe are not echoed, so each prompt makes a line of its own and the next
// text starts on a fresh one.
const Lines upToParameters = {"", "Matematicky aparat a/n...", "", "Zadat parametry a/n..."};
const Lines menu = {"Co pocitat :", "              1) vychylku kyvadla",
                    "              2) rychlost strely"};
const Lines parameterPrompts = {
    "Hmotnost strely ms:", "Hmotnost kyvadla mk:", "Polomer Koule r:", "Delku zavesu l:"};
// Starts with the speed prompt and ends with the graph question, so a case adds only what follows.
// The figures agree with one another: with f=56.51410 degrees, or 0.98636 radians,
// k1*Sin(f)-k2*Cos(f) gives 0.0794-10.8247=-10.7453, and k3*e^(-2*b*f) gives
// -10.79687*0.99522=-10.7453.
const Lines typicalDeflection = {
    "Rychlst strely vs:",
    "Bez odporu vzduchu:",
    "Souradnice x=0.83495",
    "Souradnice y=0.44968",
    "Vychylka f=56.61083",
    "",
    "k1=0.09520",
    "k2=19.61954",
    "k3=-10.79687",
    "b=0.00243",
    "",
    "k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)",
    "",
    "S odporem vzduchu:",
    "Souradnice x=0.83402",
    "Souradnice y=0.44827",
    "Vychylka f=56.51410",
    "",
    "Zobrazit graf-1",
};
const Lines speedMenu = {"Zadat:", "      1) Vychylku-uhel", "      2) Souradnici x",
                         "      3) Souradnici y"};

// Cases fill the fields by position, so their order matters. The last two may be left out, which
// then means an untouched file and nothing on standard error.
struct PlainCase {
    std::string name;
    std::optional<std::string> file;  // Kyvadlo.Dat before the run; none when missing
    std::string input;                // standard input, whole
    Lines out;                        // standard output, line for line
    int status;
    std::optional<std::string> fileAfter = std::nullopt;  // Kyvadlo.Dat after; unchanged if none
    std::string err = "";                                 // standard error
};
// GoogleTest finds this by argument-dependent lookup and shows a case by its name instead of
// dumping its bytes.
void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.name;
}

// One run in a fresh sandbox, the whole input handed over at the start. Besides the lines, the raw
// output is searched for an escape byte and checked for its final line end, which a comparison by
// lines could miss.
void checkRun(const PlainCase& c, const std::vector<std::string>& argv) {
    Sandbox sandbox;
    if (c.file) {
        sandbox.writeFile(dataFile, *c.file);
    }
    const PipedRun run = runPiped(sandbox.workDir(), argv, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(linesOf(run.out), c.out);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no control sequence";
    EXPECT_TRUE(run.out.empty() || run.out.back() == '\n') << "the last line is ended";
    EXPECT_EQ(run.err, c.err);
    // Two empty optionals compare equal, so a case without a file also proves that the run created
    // none.
    EXPECT_EQ(sandbox.readFile(dataFile), c.fileAfter ? c.fileAfter : c.file);
}

// Each case runs twice, once under --plain and once without it, against the same expected lines.
class PlainDialogue : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainDialogue, WritesTheDialogueAsLines) {
    checkRun(GetParam(), {KYVADLO_BINARY, "--plain"});
}

// With no terminal at all the dialogue is a stream of lines unasked.
TEST_P(PlainDialogue, IsTheDialogueWithoutATerminal) {
    checkRun(GetParam(), {KYVADLO_BINARY});
}

// The input's end is an error at a prompt but not at the final wait for a key: after 56.61083 the
// speeds are printed and the run ends with 0, while input that stops after 0.01 leaves the second
// parameter prompt unanswered and gives 252. A last answer lacking its line end, the lone 0, still
// counts. 3OO has two letters O for zeros, hence 106. The x given to five places, 0.83495, returns
// 299.99903 rather than 300 because of its rounding.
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
                          {"Vychylka f:", "Rychlost bez odporu vs=300.00000",
                           "Rychlost s odporem vs=300.47182"}}),
                  0},
        PlainCase{"speed_from_x_with_crlf_lines", typicalParameterFile,
                  "n\r\nn\r\n2\r\n2\r\n0.83495\r\n",
                  concat({upToParameters,
                          menu,
                          speedMenu,
                          {"Souradnice x:", "Rychlost bez odporu vs=299.99903",
                           "Rychlost s odporem vs=300.47085"}}),
                  0},
        PlainCase{"pages_one_after_another", typicalParameterFile, "a\nn\n3\n",
                  concat({{"", "Matematicky aparat a/n..."},
                          allPages(),
                          {"", "Zadat parametry a/n..."},
                          menu}),
                  0},
        PlainCase{"the_last_answer_without_a_line_end", typicalParameterFile, "n\nn\n2\n1\n0",
                  concat({upToParameters,
                          menu,
                          speedMenu,
                          {"Vychylka f:", "Rychlost bez odporu vs=0.00000",
                           "Rychlost s odporem vs=0.00000"}}),
                  0},
        PlainCase{"no_parameter_file", std::nullopt, "n\nn\n",
                  concat({upToParameters, {"Runtime error 002 at loadParameters.\r"}}), 2},
        PlainCase{"a_malformed_speed", typicalParameterFile, "n\nn\n1\n3OO\n",
                  concat({upToParameters,
                          menu,
                          {"Rychlst strely vs:", "Runtime error 106 at readReal.\r"}}),
                  106},
        PlainCase{"the_graph_without_a_display", typicalParameterFile, "n\nn\n1\n300\n1\n",
                  concat({upToParameters,
                          menu,
                          typicalDeflection,
                          {"BGI Error: Graphics not initialized (use InitGraph)"}}),
                  1},
        PlainCase{"the_input_ends_at_a_prompt", std::nullopt, "n\na\n0.01\n",
                  concat({upToParameters, {"Hmotnost strely ms:", "Hmotnost kyvadla mk:"}}), 252,
                  std::nullopt, "kyvadlo: the input ended before the dialogue did\n"},
        PlainCase{"no_input_at_all",
                  std::nullopt,
                  "",
                  {"", "Matematicky aparat a/n..."},
                  252,
                  std::nullopt,
                  "kyvadlo: the input ended before the dialogue did\n"}),
    caseName<PlainCase>);

// A terminal that cannot move its cursor gets the stream of lines; the
// terminal keeps its own line editing, so a typed line can be corrected.
TEST(PlainTerminal, ADumbTerminalGetsNoEscapeByte) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, typicalParameterFile);
    // Without --plain in the arguments, TERM alone has to bring about the stream of lines.
    Launch launch = kyvadlo();
    launch.environment = {"TERM=dumb"};
    PtySession session(sandbox, launch);
    ASSERT_TRUE(session.waitForText("Matematicky aparat a/n..."));
    session.type("n\n");
    ASSERT_TRUE(session.waitForText("Zadat parametry a/n..."));
    session.type("n\n");
    ASSERT_TRUE(session.waitForText("2) rychlost strely"));
    session.type("1\n");
    ASSERT_TRUE(session.waitForText("Rychlst strely vs:"));
    // The literal is split because a hex escape takes in every hex digit after it: \x7f followed
    // directly by 00 would be read as one number.
    session.type(std::string("399\x7f\x7f") + "00\n");  // "399", two erased, "00": 300
    ASSERT_TRUE(session.waitForText("Zobrazit graf-1"));
    session.type("2\n");
    EXPECT_EQ(session.waitExit(), 0);
    // Both deflections are those of 300, so the two erased digits did not reach the program.
    EXPECT_TRUE(session.screenHolds("Vychylka f=56.61083")) << session.screenDump();
    EXPECT_TRUE(session.screenHolds("Vychylka f=56.51410")) << session.screenDump();
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
    EXPECT_TRUE(session.modesRestored());
}

// After the speeds the wait for a key reads one line at a terminal, and a
// Ctrl-C there ends the run with 255 as in the screen dialogue.
TEST(PlainTerminal, TheWaitReadsALineAndCtrlCEndsWith255) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, typicalParameterFile);
    Launch launch = kyvadlo();
    launch.argv.push_back("--plain");
    {
        PtySession session(sandbox, launch);
        ASSERT_TRUE(session.waitForText("Matematicky aparat a/n..."));
        // Typed at once; the terminal holds the lines and the program takes one for each prompt.
        // None is left over for the wait after the speeds.
        session.type("n\nn\n2\n1\n56.61083\n");
        ASSERT_TRUE(session.waitForText("Rychlost s odporem vs=300.47182"));
        // At a terminal the input does not end as a pipe's does, so the wait is a real one and the
        // empty line typed next ends it.
        EXPECT_FALSE(session.endsWithin(std::chrono::milliseconds(300))) << "it waits for a line";
        session.type("\n");
        EXPECT_EQ(session.waitExit(), 0);
    }
    {
        // A new session in the same sandbox, broken off at its first question with no answer
        // given.
        PtySession session(sandbox, launch);
        ASSERT_TRUE(session.waitForText("Matematicky aparat a/n..."));
        session.type("\x03");
        EXPECT_EQ(session.waitExit(), 255);
        EXPECT_TRUE(session.modesRestored());
    }
}

// --plain belongs to the dialogue; beside a command it is a usage error.
TEST(PlainOption, TakesNoCommand) {
    Sandbox sandbox;
    const PipedRun run =
        runPiped(sandbox.workDir(), {KYVADLO_BINARY, "--plain", "deflection", "--vs", "300"}, "");
    // Status 2 is also what a missing parameter file gives, so the hint on standard error is what
    // tells the usage error apart.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Try 'kyvadlo --help'."), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace kyvadlo::e2e
