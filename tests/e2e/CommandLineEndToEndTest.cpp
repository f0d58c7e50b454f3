// The real binary with arguments: results on standard output, messages on
// standard error, the exit status, and no terminal needed.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ExpectedTexts.h"
#include "tests/support/Lines.h"
#include "tests/support/PipedRun.h"
#include "tests/support/PtySession.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::e2e {
namespace {

namespace fs = std::filesystem;
using kyvadlo::testing::linesOf;

// Runs the program in `folder` with `args` and the extra `environment`
// (NAME=VALUE), its standard input empty and no controlling terminal: the
// commands must not need one.
PipedRun runKyvadlo(const fs::path& folder, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {}) {
    // The program's path comes first, as argv[0], and the arguments follow as separate words. No
    // shell splits them, so an argument such as "56 57" arrives whole.
    std::vector<std::string> argv{KYVADLO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runPiped(folder, argv, "", environment);
}

// The text results with the dialogue's own labels, whatever the locale.
const std::vector<std::string> originalLabels = {"KYVADLO_LANG=original"};

class CommandLineEndToEnd : public testing::ScratchFolderTest {};

TEST_F(CommandLineEndToEnd, VersionAndHelpWithoutATerminal) {
    // Standard output and standard error are captured apart, so the test also shows that the
    // version leaves no message behind.
    const PipedRun version = runKyvadlo(folder_, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kyvadlo " KYVADLO_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const PipedRun help = runKyvadlo(folder_, {"-h"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
    // the rest of the help free to change.
    EXPECT_EQ(help.out.rfind("The ballistic pendulum.", 0), 0u) << help.out;

    // Czech with its diacritics where the locale's character set is UTF-8,
    // in plain letters elsewhere and for the original.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        std::string_view usage;
    };
    // Language and character set are decided separately. With --lang cs the language is Czech
    // under any LANG, yet LANG=C still gives plain letters and en_US.UTF-8 gives diacritics.
    // LANG=cs_CZ names no character set and so counts as not UTF-8.
    const std::vector<Case> czechCases = {
        {{"--help"}, {"LANG=cs_CZ.UTF-8"}, "Použití: kyvadlo"},
        {{"--help"}, {"LANG=cs_CZ.ISO-8859-2"}, "Pouziti: kyvadlo"},
        {{"--help"}, {"LANG=cs_CZ"}, "Pouziti: kyvadlo"},
        {{"--lang", "cs", "--help"}, {"LANG=en_US.UTF-8"}, "Použití: kyvadlo"},
        {{"--lang", "cs", "--help"}, {"LANG=C"}, "Pouziti: kyvadlo"},
        {{"--lang", "original", "--help"}, {"LANG=cs_CZ.UTF-8"}, "Pouziti: kyvadlo"},
    };
    for (const Case& c : czechCases) {
        const PipedRun czech = runKyvadlo(folder_, c.args, c.environment);
        // The usage line may stand anywhere in the help, hence find and not a prefix test. The
        // failure message reads environment[0], so a new case needs at least one variable.
        EXPECT_NE(czech.out.find(c.usage), std::string::npos) << c.environment[0] << czech.out;
    }
}

TEST_F(CommandLineEndToEnd, UsageErrorOnStandardErrorWithStatusTwo) {
    const PipedRun run = runKyvadlo(folder_, {"--frobnicate"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kyvadlo: unknown option '--frobnicate'\nTry 'kyvadlo --help'.\n");

    // LANGUAGE alone picks Czech here even though LANG is C, and the C locale's character set
    // makes the letters plain. GNU gettext differs: it ignores LANGUAGE in the C locale.
    const PipedRun czech = runKyvadlo(folder_, {"--frobnicate"}, {"LANGUAGE=cs", "LANG=C"});
    EXPECT_EQ(czech.err, "kyvadlo: neznama volba '--frobnicate'\nZkuste 'kyvadlo --help'.\n");
}

TEST_F(CommandLineEndToEnd, NoArgumentsStillMeanTheDialogue) {
    // Without a terminal the dialogue runs as a stream of lines; with nothing
    // on its input it ends at the first question.
    const PipedRun run = runKyvadlo(folder_, {});
    // Input that ends before an answer is not a normal end of the dialogue, so the status is 252
    // and not 0. The question is still written, after an empty line.
    EXPECT_EQ(run.status, 252);
    EXPECT_EQ(run.out, "\n" + expectedText(DialogueText::mathematicsQuestion) + "\n");
}

// The commands come from a module that only a run given words loads: the
// program alone, with no module beside it, still runs its dialogue (plain
// mode too), and a command says that it cannot be loaded.
TEST_F(CommandLineEndToEnd, TheDialogueNeedsNoCommandsModule) {
    // The binary is copied into a folder of its own so that nothing stands beside it. The working
    // directory stays folder_, and runPiped is called directly because runKyvadlo would start the
    // binary at its built place.
    const fs::path alone = folder_ / "alone";
    fs::create_directory(alone);
    fs::copy_file(KYVADLO_BINARY, alone / "kyvadlo");
    const std::string program = (alone / "kyvadlo").string();
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, std::vector<std::string>{"--plain"}}) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), words.begin(), words.end());
        const PipedRun run = runPiped(folder_, argv, "");
        EXPECT_EQ(run.status, 252) << run.err;
        EXPECT_EQ(run.out, "\n" + expectedText(DialogueText::mathematicsQuestion) + "\n");
    }
    const PipedRun command = runPiped(folder_, {program, "--version"}, "");
    // A command without its module ends with 127, a status apart from the 2 of a usage error. Only
    // the start of the message is compared, since the reason in the brackets is the system's own
    // wording.
    EXPECT_EQ(command.status, 127);
    EXPECT_EQ(command.out, "");
    EXPECT_EQ(command.err.rfind("kyvadlo: the commands cannot be loaded (", 0), 0u) << command.err;
}

// Opening /dev/full succeeds and only writing fails, so a program that buffers its output learns
// of the failure no earlier than its flush. Success must not be reported before that flush has
// been checked.
TEST_F(CommandLineEndToEnd, FailedWriteOfTheResultsIsNoSuccess) {
    // /dev/full takes nothing: the version cannot be written.
    const std::string command = std::string("'") + KYVADLO_BINARY + "' --version > /dev/full";
    // std::system returns a wait status, not the exit status, so WIFEXITED must hold before
    // WEXITSTATUS means anything. The shell is needed for the redirection, and the quotes keep a
    // path with blanks in one word.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 101);
}

// The dialogue's screen rows from the one that reads `first` on, as many as
// `count`, after typing `keys` into a run with the typical parameter file.
std::vector<std::string> dialogueRows(const std::string& keys, const std::string& until,
                                      const std::string& first, std::size_t count) {
    // The checks in this function are EXPECT and not ASSERT, because googletest's ASSERT macros
    // return without a value and so fit only void functions.
    Sandbox box;
    box.writeFile("Kyvadlo.Dat", typicalParameterFile);
    PtySession session(box, Launch{{KYVADLO_BINARY}});
    EXPECT_TRUE(session.waitForRow(1, expectedText(DialogueText::mathematicsQuestion)));
    session.type(keys);
    EXPECT_TRUE(session.waitForText(until));
    // The rows are taken while the dialogue still waits at `until`. Only then is the program ended
    // by a signal, as the question it stands at is never answered.
    const std::vector<std::string> rows = session.rows();
    session.signal(SIGTERM);
    session.waitExit();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == first) {
            // The end is cut at the bottom of the screen. With 25 rows, a match at index 12 and a
            // count of 16, it is min(25, 28) = 25 and 13 rows come back, so a caller expecting 16
            // sees a difference.
            const std::size_t end = std::min(rows.size(), i + count);
            return std::vector<std::string>(rows.begin() + static_cast<long>(i),
                                            rows.begin() + static_cast<long>(end));
        }
    }
    ADD_FAILURE() << "no row '" << first << "' on the screen";
    return {};
}

// The command's text and the dialogue's screen agree to the last digit.
TEST_F(CommandLineEndToEnd, DeflectionAgreesWithTheDialoguesScreen) {
    // The same characters go to the dialogue and to the command, so the two must also read
    // decimals and exponents alike: "1e2" has to be 100 in both.
    for (const char* vs : {"300", "548", "12.5", "1e2"}) {
        SCOPED_TRACE(vs);
        // The keys answer n to the first two questions, take choice 1 and enter the speed. The
        // rows compared begin at the heading of the results without drag.
        const std::vector<std::string> screen = dialogueRows(
            std::string("n\rn\r1\r") + vs + "\r", expectedText(DialogueText::graphQuestion),
            expectedText(DialogueText::withoutDragHeading), 16);
        {
            // The inner block closes the stream, which writes the buffered text to the file before
            // the command starts and reads it.
            std::ofstream file(folder_ / "Kyvadlo.Dat", std::ios::binary);
            file << typicalParameterFile;
        }
        const PipedRun command = runKyvadlo(folder_, {"deflection", "--vs", vs}, originalLabels);
        ASSERT_EQ(command.status, 0) << command.err;
        std::vector<std::string> lines = linesOf(command.out);
        // The command may print more than the 16 lines compared. The size is asserted first
        // because resize would fill a shorter output up with empty lines.
        ASSERT_GE(lines.size(), 16u);
        lines.resize(16);
        EXPECT_EQ(lines, screen);
    }
}

TEST_F(CommandLineEndToEnd, SpeedAgreesWithTheDialoguesScreen) {
    struct Case {
        const char* menu;
        const char* option;
        const char* value;
    };
    // Each case pairs the dialogue's menu number with the option for the same quantity. The angle
    // 56.61083 is one that the dialogue shows for a speed of 300 with these parameters.
    for (const Case& c :
         {Case{"1", "--angle", "56.61083"}, Case{"2", "--x", "0.5"}, Case{"3", "--y", "1.5"}}) {
        SCOPED_TRACE(c.option);
        Sandbox box;
        box.writeFile("Kyvadlo.Dat", typicalParameterFile);
        PtySession session(box, Launch{{KYVADLO_BINARY}});
        ASSERT_TRUE(session.waitForRow(1, expectedText(DialogueText::mathematicsQuestion)));
        session.type(std::string("n\rn\r2\r") + c.menu + "\r" + c.value + "\r");
        // Waiting for the speed with drag makes sure that the results are on the screen before the
        // next key is sent. Here the key x ends the dialogue normally, with status 0, and the rows
        // are read after the exit.
        ASSERT_TRUE(session.waitForText(expectedText(DialogueText::speedWithDragResult)));
        session.type("x");
        EXPECT_EQ(session.waitExit(), 0);
        std::vector<std::string> shown;
        for (const std::string& row : session.rows()) {
            // Keeps the result rows by the start of their label. Another row on the final screen
            // that began with the same word would be kept too and break the comparison below.
            if (row.rfind("Rychlost ", 0) == 0) {
                shown.push_back(row);
            }
        }
        {
            std::ofstream file(folder_ / "Kyvadlo.Dat", std::ios::binary);
            file << typicalParameterFile;
        }
        const PipedRun command = runKyvadlo(folder_, {"speed", c.option, c.value}, originalLabels);
        ASSERT_EQ(command.status, 0) << command.err;
        const std::vector<std::string> lines = linesOf(command.out);
        // The command's first line gives back the measured value, which the dialogue shows behind
        // its prompt, so it is left out. The two lines after it are the speeds, and they must
        // equal the rows kept from the screen in number and order.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), shown);
    }
}

// Each command in each format from the real binary, the parameter file
// untouched.
TEST_F(CommandLineEndToEnd, EveryCommandInEveryFormat) {
    {
        std::ofstream file(folder_ / "Kyvadlo.Dat", std::ios::binary);
        file << typicalParameterFile;
    }
    // firstLine needs to be only the start of the output: "{" is enough for JSON, and the CSV
    // header of deflection is cut after its first columns.
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"deflection", "--vs", "300"}, expectedText(DialogueText::withoutDragHeading)},
        {{"deflection", "--vs", "300", "--format", "csv"}, "ms,mk,r,l,vs,without_drag_x,"},
        {{"deflection", "--vs", "300", "--format", "json"}, "{"},
        {{"speed", "--angle", "56 57", "--u-angle", "0.5"},
         expectedRow(DialogueText::angleResult, "56.00000")},
        {{"speed", "--angle", "56 57", "--format", "csv", "--separator", ";"},
         "row;value;without_drag;with_drag"},
        {{"speed", "--angle", "56 57", "--format", "json"}, "{"},
        {{"table", "--vs", "100:300:100"}, "Rychlost vs  Bez odporu f  S odporem f  Oprava %"},
        {{"table", "--vs", "100:300:100", "--format", "csv"},
         "vs,deflection_without_drag_deg,deflection_with_drag_deg,correction_percent,over_the_top"},
        {{"table", "--vs", "100:300:100", "--format", "json"}, "{"},
    };
    // The runs share one folder and one parameter file, so a command that changed the file would
    // show in the comparison after the loop. The trace names the command and its last argument,
    // such as "speed json".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const PipedRun run = runKyvadlo(folder_, c.args, originalLabels);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(c.firstLine, 0), 0u) << run.out;
    }
    std::ifstream in(folder_ / "Kyvadlo.Dat", std::ios::binary);
    // The empty braces stand for a default-made iterator, which marks the end of the stream, so
    // the whole file is compared.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), typicalParameterFile);
}

TEST_F(CommandLineEndToEnd, FailuresOnStandardErrorWithTheirStatus) {
    // The parameters come as options here because this test writes no Kyvadlo.Dat. The later runs
    // rely on that file being absent.
    std::vector<std::string> tooFast{"deflection", "--vs", "700"};
    tooFast.insert(tooFast.end(), typicalOptions.begin(), typicalOptions.end());
    const PipedRun overTheTop = runKyvadlo(folder_, tooFast);
    // The exit status is the number of the run-time error that the message names, and no partial
    // results reach standard output.
    EXPECT_EQ(overTheTop.status, 207);
    EXPECT_EQ(overTheTop.out, "");
    EXPECT_EQ(overTheTop.err,
              "kyvadlo: the bullet carries the pendulum over the top (run-time error 207)\n");

    // The message gives the path with symbolic links resolved, so the expected one is resolved
    // too. canonical is applied to the folder alone, since it throws for a path that does not
    // exist and the file must not exist.
    const std::string file = (fs::canonical(folder_) / "Kyvadlo.Dat").string();
    const PipedRun noFile = runKyvadlo(folder_, {"speed", "--x", "0.5"}, {"LC_ALL=cs_CZ.UTF-8"});
    EXPECT_EQ(noFile.status, 2);
    EXPECT_EQ(noFile.err, "kyvadlo: parametry ms, mk, r, l nejsou zadány a soubor parametrů " +
                              file + " neexistuje (chyba běhu 2)\n");
    // --lang is taken after the command's own options as well, and it outweighs LC_ALL: the text
    // is Czech under an English locale, in plain letters although the character set is UTF-8.
    const PipedRun original =
        runKyvadlo(folder_, {"speed", "--x", "0.5", "--lang", "original"}, {"LC_ALL=en_US.UTF-8"});
    EXPECT_EQ(original.status, 2);
    EXPECT_EQ(original.err, "kyvadlo: parametry ms, mk, r, l nejsou zadany a soubor parametru " +
                                file + " neexistuje (chyba behu 2)\n");
}

}  // namespace
}  // namespace kyvadlo::e2e
