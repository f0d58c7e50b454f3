// The dialogue in each translated edition does what the original does: the
// same keys give the same numbers, the same parameter file and the same
// status. Without a choice the original runs, whatever the locale.

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/ComputationCases.h"
#include "tests/e2e/Expectations.h"
#include "tests/support/Lines.h"
#include "tests/support/PipedRun.h"
#include "tests/support/ProgramTexts.h"
#include "texts/DialogueTexts.h"
#include "texts/Edition.h"

namespace kyvadlo::e2e {
namespace {

using kyvadlo::testing::linesOf;

// An edition as a user chooses it: the option and the locale it runs in.
struct Chosen {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    Edition edition;
};

// Every translation chosen by --lang in a UTF-8 locale, and Czech chosen by
// the variable in a locale that is not UTF-8, in plain letters.
const std::vector<Chosen>& chosenEditions() {
    static const std::vector<Chosen> all = [] {
        std::vector<Chosen> chosen;
        for (const std::string_view name : editionNames()) {
            if (name != "original") {
                chosen.push_back({std::string(name),
                                  {"--lang", std::string(name)},
                                  {"LANG=C.UTF-8"},
                                  *editionNamed(name)});
            }
        }
        chosen.push_back({"cs_plain",
                          {},
                          {"KYVADLO_LANG=cs", "LANG=cs_CZ.ISO-8859-2"},
                          *editionNamed("cs", true)});
        return chosen;
    }();
    return all;
}

const Chosen& chosenNamed(std::string_view name) {
    for (const Chosen& c : chosenEditions()) {
        if (c.name == name) {
            return c;
        }
    }
    throw std::logic_error("no edition " + std::string(name));
}

// What a run left: its status, the numbers on its last screen in order, the
// parameter file.
struct Outcome {
    int status = -1;
    std::vector<std::string> numbers;
    std::optional<std::string> file;
};

// The numbers that the rows show, from the top; a row of help below a
// run-time error, which the original lacks, is left out.
std::vector<std::string> numbersOn(const Lines& rows, Edition edition, int status) {
    static const std::regex number(R"(-?[0-9]+\.[0-9]+)");
    const std::string help(runTimeHelp(edition, status));
    std::vector<std::string> numbers;
    for (const std::string& row : rows) {
        if (!help.empty() && row == help) {
            continue;
        }
        for (auto it = std::sregex_iterator(row.begin(), row.end(), number);
             it != std::sregex_iterator(); ++it) {
            numbers.push_back(it->str());
        }
    }
    return numbers;
}

Outcome run(const RunCase& c, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, Edition edition) {
    Sandbox box;
    if (c.file) {
        box.writeFile(dataFile, *c.file);
    }
    Launch launch = kyvadlo();
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.environment = environment;
    Outcome outcome;
    PtySession session(box, launch);
    // The first question in the edition's words: the choice has been taken.
    EXPECT_TRUE(session.waitForRow(1, programText(DialogueText::mathematicsQuestion, edition)))
        << c.name;
    session.type(c.keys);
    outcome.status = session.waitExit();
    outcome.numbers = numbersOn(session.rows(), edition, outcome.status);
    outcome.file = box.readFile(dataFile);
    expectTerminalRestored(session);
    return outcome;
}

// Runs of the dialogue's keys beyond the computations: the pages paged with
// the keys and the letters that page, the values typed in and saved, a break.
std::vector<RunCase> keyCases() {
    return {
        RunCase{"pages_then_loaded",
                typicalParameterFileByHand,
                answers({"a"}) + times(4, pageDown) + answers({"n", "3"}),
                {},
                0},
        RunCase{"pages_by_letters",
                typicalParameterFileByHand,
                answers({"ano"}) + "QQIQQQ" + answers({"n", "3"}),
                {},
                0},
        RunCase{"values_typed_and_saved",
                std::nullopt,
                answers({"n", "a", "0.01", "2", "0.05", "1", "1", "300", "2"}),
                {},
                0},
        RunCase{
            "comma_in_a_value", std::nullopt, answers({"n", "a", "0.01", "2", "0,05"}), {}, 106},
        RunCase{"no_parameter_file", std::nullopt, answers({"n", "n"}), {}, 2},
        RunCase{"break_while_typing",
                typicalParameterFileByHand,
                answers({"n", "n", "1"}) + "30" + ctrlC,
                {},
                255},
        RunCase{"graph_without_a_display",
                typicalParameterFileByHand,
                answers({"n", "n", "1", "300", "1"}),
                {},
                1},
    };
}

std::vector<RunCase> allCases() {
    std::vector<RunCase> all;
    for (std::vector<RunCase> part : {keyCases(), deflectionCases(), deflectionStopCases(),
                                      bulletSpeedCases(), bulletSpeedStopCases()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct EditionCase {
    RunCase run;
    Chosen chosen;
};
void PrintTo(const EditionCase& c, std::ostream* out) {
    *out << c.chosen.name << "/" << c.run.name;
}

std::vector<EditionCase> editionCases() {
    std::vector<EditionCase> cases;
    for (const Chosen& chosen : chosenEditions()) {
        for (const RunCase& c : allCases()) {
            cases.push_back({c, chosen});
        }
    }
    return cases;
}

class EditionRun : public ::testing::TestWithParam<EditionCase> {};

TEST_P(EditionRun, GivesTheOriginalsNumbersFileAndStatus) {
    const EditionCase& c = GetParam();
    const Outcome original = run(c.run, {}, {}, Edition::original);
    const Outcome translated = run(c.run, c.chosen.args, c.chosen.environment, c.chosen.edition);
    EXPECT_EQ(translated.status, original.status);
    EXPECT_EQ(translated.status, c.run.status);
    EXPECT_EQ(translated.numbers, original.numbers);
    EXPECT_EQ(translated.file, original.file);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionRun, ::testing::ValuesIn(editionCases()),
                         [](const ::testing::TestParamInfo<EditionCase>& param) {
                             return param.param.chosen.name + "_" + param.param.run.name;
                         });

// Each page of a translation stands on the terminal as its lines are, in as
// many rows as the original's page, its letters one column each.
TEST(EditionPages, StandOnTheTerminalLineForLine) {
    for (const Chosen& chosen : chosenEditions()) {
        SCOPED_TRACE(chosen.name);
        Sandbox box;
        box.writeFile(dataFile, typicalParameterFileByHand);
        Launch launch = kyvadlo();
        launch.argv.insert(launch.argv.end(), chosen.args.begin(), chosen.args.end());
        launch.environment = chosen.environment;
        PtySession session(box, launch);
        ASSERT_TRUE(
            session.waitForRow(1, programText(DialogueText::mathematicsQuestion, chosen.edition)));
        session.type(answers({"a"}));
        for (int page = 1; page <= derivationPageCount; ++page) {
            const auto lines = derivationPageLines(chosen.edition, page);
            ASSERT_EQ(lines.size(), derivationPageLines(Edition::original, page).size());
            const std::string footer(lines.back().substr(lines.back().find_first_not_of(' ')));
            std::string first(lines.front());
            first.erase(first.find_last_not_of(' ') + 1);
            ASSERT_TRUE(session.waitForText(first));
            ASSERT_TRUE(session.waitFor(
                [&](const PtySession& s) {
                    return s.row(static_cast<int>(lines.size())).ends_with(footer) &&
                           s.cursor().row == static_cast<int>(lines.size()) + 1;
                },
                "the page's footer"));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string line(lines[i]);
                line.erase(line.find_last_not_of(' ') + 1);
                EXPECT_EQ(session.row(static_cast<int>(i) + 1), line) << "page " << page;
            }
            session.type(pageDown);
        }
        ASSERT_TRUE(
            session.waitForText(programText(DialogueText::parametersQuestion, chosen.edition)));
        session.type(answers({"n", "3"}));
        EXPECT_EQ(session.waitExit(), 0);
    }
}

// Below the message of a run-time error the edition says what to type.
TEST(EditionHelp, FollowsTheRunTimeErrorWithWhatToTypeInstead) {
    const Chosen& en = chosenNamed("en");
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    Launch launch = kyvadlo();
    launch.argv.insert(launch.argv.end(), en.args.begin(), en.args.end());
    launch.environment = en.environment;
    PtySession session(box, launch);
    ASSERT_TRUE(session.waitForRow(1, programText(DialogueText::mathematicsQuestion, en.edition)));
    session.type(answers({"n", "n", "1", "300,5"}));
    EXPECT_EQ(session.waitExit(), 106);
    const int row = session.rowReading("Runtime error 106 at readReal.");
    ASSERT_GT(row, 0) << session.screenDump();
    EXPECT_EQ(session.row(row + 1),
              "That is not a number as the program reads it: write a decimal point, e.g. 0.01.");
}

// Neither the locale nor anything else turns the dialogue away from the
// original: the same bytes under a Czech and an English locale as without one.
TEST(EditionDefault, IsTheOriginalByteForByteWhateverTheLocale) {
    const std::string input = "a\nn\n1\n300\n2\n";
    const auto runWith = [&input](const std::vector<std::string>& environment) {
        Sandbox box;
        box.writeFile(dataFile, typicalParameterFileByHand);
        return runPiped(box.workDir(), {KYVADLO_BINARY}, input, environment);
    };
    const PipedRun bare = runWith({});
    ASSERT_EQ(bare.status, 0);
    EXPECT_NE(bare.out.find(expectedText(DialogueText::mathematicsQuestion)), std::string::npos);
    for (const char* locale : {"LANG=cs_CZ.UTF-8", "LANG=en_US.UTF-8", "LC_ALL=cs_CZ.UTF-8"}) {
        const PipedRun run = runWith({locale});
        EXPECT_EQ(run.status, bare.status) << locale;
        EXPECT_EQ(run.out, bare.out) << locale;
        EXPECT_EQ(run.err, bare.err) << locale;
    }
    // Chosen outright, the original is the same.
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    EXPECT_EQ(runPiped(box.workDir(), {KYVADLO_BINARY, "--lang", "original"}, input,
                       {"LANG=cs_CZ.UTF-8", "KYVADLO_LANG=en"})
                  .out,
              bare.out);
}

// On the terminal too, under either locale, the original's screens.
TEST(EditionDefault, ShowsTheOriginalsScreensUnderACzechLocale) {
    for (const char* locale : {"LANG=cs_CZ.UTF-8", "LANG=en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        Sandbox box;
        box.writeFile(dataFile, typicalParameterFileByHand);
        Launch launch = kyvadlo();
        launch.environment = {locale};
        PtySession session(box, launch);
        ASSERT_TRUE(waitForStart(session));
        session.type(answers({"n", "n", "1", "300", "2"}));
        EXPECT_EQ(session.waitExit(), 0);
        EXPECT_TRUE(showsScreen(
            session,
            screenOf(concat(
                {menuAfterLoading(), {"1"}, typicalDeflectionLines(), graphQuestion("2"), {""}}))));
    }
}

// A command's text results follow --lang, before the command or after it,
// then KYVADLO_LANG, then the locale: Czech for a Czech one, English
// otherwise; the json is the same in every language.
TEST(EditionCommands, WordTheTextResultsInTheChosenLanguage) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        std::string firstLine;
        std::string secondLine;
    };
    const std::vector<Case> cases = {
        {{"deflection", "--vs", "300", "--lang", "en"},
         {"LANG=cs_CZ.UTF-8"},
         "Without air drag:",
         "Coordinate x [m]=0.83495"},
        {{"--lang", "en", "deflection", "--vs", "300"},
         {},
         "Without air drag:",
         "Coordinate x [m]=0.83495"},
        {{"deflection", "--vs", "300"},
         {"LANG=en_US.UTF-8"},
         "Without air drag:",
         "Coordinate x [m]=0.83495"},
        {{"deflection", "--vs", "300"}, {}, "Without air drag:", "Coordinate x [m]=0.83495"},
        {{"deflection", "--vs", "300"},
         {"LANG=cs_CZ.UTF-8"},
         "Bez odporu vzduchu:",
         "Sou\u0159adnice x [m]=0.83495"},
        {{"deflection", "--vs", "300"},
         {"LANG=cs_CZ.ISO-8859-2"},
         "Bez odporu vzduchu:",
         "Souradnice x [m]=0.83495"},
        {{"deflection", "--vs", "300"},
         {"KYVADLO_LANG=en", "LANG=cs_CZ.UTF-8"},
         "Without air drag:",
         "Coordinate x [m]=0.83495"},
        {{"deflection", "--vs", "300", "--lang", "original"},
         {"LANG=en_US.UTF-8"},
         expectedText(DialogueText::withoutDragHeading),
         expectedRow(DialogueText::xResult, "0.83495")},
        {{"table", "--vs", "700:700:1", "--lang", "cs"},
         {"LANG=C.UTF-8"},
         "Rychlost vs  Bez odporu f  S odporem f  Oprava %",
         "  700.00000   p\u0159es vrchol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back() +
                     (c.environment.empty() ? "" : " " + c.environment.front()));
        Sandbox box;
        std::vector<std::string> argv = {KYVADLO_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.insert(argv.end(), typicalOptions.begin(), typicalOptions.end());
        const PipedRun run = runPiped(box.workDir(), argv, "", c.environment);
        EXPECT_EQ(run.status, 0) << run.err;
        const Lines lines = linesOf(run.out);
        ASSERT_GE(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[0], c.firstLine);
        EXPECT_EQ(lines[1], c.secondLine);
    }
    const auto json = [](const std::string& lang) {
        Sandbox box;
        std::vector<std::string> argv = {KYVADLO_BINARY, "deflection", "--vs",   "300",
                                         "--format",     "json",       "--lang", lang};
        argv.insert(argv.end(), typicalOptions.begin(), typicalOptions.end());
        return runPiped(box.workDir(), argv, "").out;
    };
    EXPECT_EQ(json("cs"), json("original"));
    EXPECT_EQ(json("en"), json("original"));
}

}  // namespace
}  // namespace kyvadlo::e2e
