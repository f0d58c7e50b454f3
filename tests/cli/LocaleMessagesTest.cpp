// The command line's messages in the language of the locale: every usage
// error of every command is the text of its name in Czech under a Czech
// locale, with no English left in it, and in English under the C locale;
// the warnings and the run-time errors likewise, each command saying the
// same words for the same fault.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/CommandLineRun.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"
#include "texts/CommandTexts.h"
#include "texts/Language.h"

namespace kyvadlo {
namespace {

using testing::CommandLineRun;

// The language the command line takes from LANG alone.
Language languageOfLocale(const std::string& lang) {
    // The lookup answers for LANG and gives nothing for any other name, so the settings of the
    // machine that runs the tests cannot change the language. The string_view compares the
    // characters; two char pointers would be compared as addresses.
    return languageFromEnvironment([&](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "LANG") {
            return lang;
        }
        return std::nullopt;
    });
}

// lang is what LANG would hold. The hint is spelled out here and not taken from the program's
// texts, so a wrong hint shows.
struct Locale {
    const char* lang;
    const char* hint;  // the line after every usage error
};

const Locale czechLocale{"cs_CZ.UTF-8", "Zkuste 'kyvadlo --help'."};
const Locale cLocale{"C", "Try 'kyvadlo --help'."};

// Stands for the typical parameters among a case's words.
const std::string parameters = "<parameters>";

// The placeholder is replaced where it stands by the typical options; the other words pass as they
// are. A case that tests a parameter leaves the placeholder out and gives its own, since the same
// option twice is a usage error.
CommandLineRun runIn(const Locale& locale, const std::vector<std::string>& words) {
    std::vector<std::string> args;
    for (const std::string& word : words) {
        if (word == parameters) {
            args.insert(args.end(), typicalOptions.begin(), typicalOptions.end());
        } else {
            args.push_back(word);
        }
    }
    // The language is worked out from the locale's name on each run, so the path from LANG to the
    // message is tested along with the message.
    return testing::runCommandLineHere(args, languageOfLocale(locale.lang));
}

class LocaleMessages : public testing::ScratchFolderTest {
protected:
    std::string data(const std::string& name, const std::string& bytes) const {
        put(name, bytes);
        return file(name);
    }
};

TEST_F(LocaleMessages, EveryUsageErrorIsTheTextOfItsNameInTheLocalesLanguage) {
    const auto points = filmSwing(typicalParameters, 300, {30, 0.1234, 2.5, 0.0, 0.0, 7});
    auto repeated = points;
    repeated[10].t = repeated[9].t;
    std::string still = "t,angle\n";
    // Forty points, well over the 8 a fit needs, so the file passes that check and is refused
    // because the ball doesn't move.
    for (int i = 0; i < 40; ++i) {
        still += std::to_string(i / 30.0) + ",0\n";
    }
    const std::string good = data("good.csv", trackedAnglesCsv(points));
    const std::string longFilm =
        data("long.csv",
             trackedAnglesCsv(filmSwing(typicalParameters, 300, {10, 0.1234, 110, 0.0, 0.0, 7})));
    const std::string bare = data("bare.csv", "0,0\n0.1,3\n");
    // The ball hangs 1 m from the origin. With the pivot given as (0.5, 0) it lies sqrt(0.5 * 0.5
    // + 1 * 1) = 1.1180 m away, farther than the pendulum reaches, and this is the distance the
    // message names.
    const std::string positions = data("positions.csv", trackedPositionsCsv(points, 1.0, 0.0, 0.0));
    const std::string few = data("few.csv", "t,angle\n0,0\n0.1,5\n0.2,9\n");
    const std::string twice = data("twice.csv", trackedAnglesCsv(repeated));
    const std::string flat = data("still.csv", still);
    const std::string typo = data("typo.csv", "uhel\n56,5x\n");
    const std::string empty = data("empty.csv", "uhel\n");
    const std::string unnamed = data("unnamed.csv", "56.5\n56.7\n");
    const std::string other = data("other.csv", "x\n0.8\n");
    const std::string marks = data("marks.csv", "uhel\n56,5\n56.7\n");
    const std::string svg = file("picture.svg");
    const std::string png = file("picture.png");

    // A case gives the words to run and the name of the text they must bring. words fill that
    // text's places and are messages themselves, as one may need translating; lead and tail go
    // around it unchanged in both languages. These three have defaults, so a case can leave out
    // what it does not need.
    struct Case {
        std::vector<std::string> args;
        std::string_view text;  // the name of its text
        std::vector<CommandMessage> words = {};
        std::string lead = {};  // the option and value before the text, as they are
        std::string tail = {};
    };
    // A required option is named with its value's kind, in the language too.
    const auto kind = [](const char* option, std::string_view name) {
        // Joins the option, the same in both languages, to a text still to be chosen: for the
        // missing --vs it is the text help.speed. The language is settled later, when the whole
        // message is asked for in one.
        return CommandMessage(option) + " " + CommandMessage::text(name);
    };
    // Each case is built so that its own refusal is the one told. --interval 1e-9 over 1 s would
    // make 1e9 rows and fails for its rows, while an interval of 1 s over 1e6 s makes a million
    // rows and fails for its steps instead. 1e99 is refused as no number, because the program's
    // numbers end near 1.7e38.
    const std::vector<Case> cases{
        // The command line itself.
        {{"frobnicate"}, "usage.unknown_command", {"frobnicate"}},
        {{"--frobnicate"}, "usage.unknown_option", {"--frobnicate"}},
        {{"--lang", "xx"}, "usage.not_a_choice", {"--lang", "xx", editionChoices()}},
        {{"--plain", "deflection", parameters, "--vs", "300"}, "usage.plain_with_command"},
        {{"deflection", parameters, "--vs", "300", "extra"},
         "usage.unexpected_argument",
         {"extra"}},
        {{"deflection", parameters, "--vs"}, "usage.needs_a_value", {"--vs"}},
        {{"deflection", parameters, "--vs", "1", "--vs", "2"}, "usage.given_twice", {"--vs"}},
        // A value that a flag cannot take, as the parser says it.
        {{"deflection", parameters, "--vs", "300", "--decimal-comma=x"},
         "usage.cannot_convert",
         {"--decimal-comma", "x"}},
        {{"deflection", parameters}, "usage.required", {"deflection", kind("--vs", "help.speed")}},
        {{"fit", parameters}, "usage.required", {"fit", kind("--data", "help.file")}},
        // The options every computing command shares.
        {{"deflection", parameters, "--vs", "abc"}, "usage.not_a_number", {"--vs", "abc"}},
        {{"deflection", "--ms", "1e99", "--vs", "300"}, "usage.not_a_number", {"--ms", "1e99"}},
        {{"deflection", parameters, "--vs", "300", "--format", "yaml"},
         "usage.unknown_format",
         {"yaml"}},
        {{"deflection", parameters, "--vs", "300", "--separator", "ab"},
         "usage.unusable_separator",
         {"ab"}},
        {{"deflection", parameters, "--vs", "300", "--separator", ",", "--decimal-comma"},
         "usage.comma_separator_with_decimal_comma"},
        {{"deflection", parameters, "--vs", "-1", "--strict"},
         "warning.negative_speed",
         {"--vs", "-1"},
         "",
         " (--strict)"},
        // The table.
        {{"table", parameters, "--vs", "1:2"}, "usage.not_a_range", {"1:2"}},
        {{"table", parameters, "--vs", "2:1:1"}, "usage.no_rows", {"2:1:1"}},
        // The speed series, and its measurement file.
        {{"speed", parameters}, "usage.no_values"},
        {{"speed", parameters, "--angle", "10", "--x", "0.1"}, "usage.one_kind_only"},
        {{"speed", parameters, "--angle", "10", "--kind", "x"},
         "usage.kind_is_not",
         {"x", "--angle"}},
        {{"speed", parameters, "--angle", "10", "--u-angle", "-1"},
         "usage.negative_uncertainty",
         {"--u-angle", "-1"}},
        {{"speed", parameters, "--angle", "10", "--u-x", "0.1"},
         "usage.uncertainty_goes_with",
         {"--u-x", "--x", "--angle"}},
        {{"speed", parameters, "--angle", "10", "--data", typo}, "usage.data_or_values"},
        {{"speed", parameters, "--angle", "10", "--k", "0"}, "usage.k_not_above_zero", {"0"}},
        {{"speed", parameters, "--angle", "10", "--column", "2"}, "data.column_without_data"},
        {{"speed", parameters, "--angle", "10", "--kind", "z"}, "data.kind_unknown", {"z"}},
        {{"speed", parameters, "--angle", "200", "--strict"},
         "warning.deflection_out_of_range",
         {"--angle", "200"},
         "",
         " (--strict)"},
        {{"speed", parameters, "--data", typo},
         "data.not_a_number",
         {"2", "1", "56,5x"},
         "--data: " + typo + ": "},
        {{"speed", parameters, "--data", empty}, "data.no_rows", {}, "--data: " + empty + ": "},
        {{"speed", parameters, "--data", unnamed},
         "data.no_header",
         {},
         "--data: " + unnamed + ": "},
        {{"speed", parameters, "--data", other, "--angle"},
         "data.kind_conflict",
         {"1", "1", "x"},
         "--data: " + other + ": "},
        {{"speed", parameters, "--data", marks},
         "data.point_after_commas",
         {"3", "1", "56.7", "2"},
         "--data: " + marks + ": "},
        // The pictures.
        {{"graph", parameters, "--vs", "300", "--scale", "2"}, "usage.scale_only_png"},
        {{"graph", parameters, "--vs", "300", "--png", png, "--scale", "11"},
         "usage.scale_range",
         {},
         "--scale: '11' "},
        {{"graph", parameters, "--vs", "300", "--svg", svg, "--width", "5"},
         "usage.side_range",
         {},
         "--width: '5' "},
        {{"graph", parameters, "--vs", "300", "--png", png, "--style", "fancy"},
         "usage.style_unknown",
         {},
         "--style: 'fancy' "},
        {{"graph", parameters, "--vs", "300", "--style", "report"}, "usage.style_only_png"},
        {{"graph", parameters, "--vs", "300", "--png", png, "--style", "report", "--scale", "2"},
         "usage.scale_only_dialogue"},
        {{"graph", parameters, "--vs", "300", "--width", "500"}, "usage.size_only_report"},
        {{"graph", "--ms", "-0.01", "--mk", "1", "--r", "0.05", "--l", "1", "--vs", "300",
          "--strict"},
         "warning.negative_mass",
         {"--ms", "-0.01"},
         "",
         " (--strict)"},
        // The swing.
        {{"swing", parameters, "--vs", "300", "--interval", "0.1"}, "usage.interval_only_csv"},
        {{"swing", parameters, "--vs", "300", "--until", "1"}, "usage.until_only_csv_or_report"},
        {{"swing", parameters, "--vs", "300", "--format", "csv", "--interval", "0"},
         "usage.not_above_zero",
         {"--interval", "0"}},
        {{"swing", parameters, "--vs", "300", "--format", "csv", "--until", "-1"},
         "usage.negative_time",
         {"--until", "-1"}},
        {{"swing", parameters, "--vs", "300", "--format", "csv", "--interval", "1e-9", "--until",
          "1"},
         "usage.too_many_rows"},
        {{"swing", parameters, "--vs", "300", "--format", "csv", "--interval", "1", "--until",
          "1e6"},
         "usage.too_many_steps"},
        // The fit, its options and its tracked file.
        {{"fit", parameters, "--data", good, "--pivot-x", "0.5"}, "usage.pivots_together"},
        {{"fit", parameters, "--data", good, "--from", "1", "--to", "0.5"},
         "usage.from_not_before_to"},
        {{"fit", parameters, "--data", good, "--k", "0"}, "usage.k_not_positive", {"0"}},
        {{"fit", parameters, "--data", good, "--columns", "t,speed"},
         "usage.role_unknown",
         {"speed"},
         "--columns: "},
        {{"fit", parameters, "--data", good, "--columns", "t,t,angle"},
         "usage.role_repeated",
         {"t"},
         "--columns: "},
        {{"fit", parameters, "--data", good, "--columns", "t,x"},
         "usage.roles_incomplete",
         {},
         "--columns: "},
        {{"fit", parameters, "--data", good, "--columns", "t,x,y,angle"},
         "usage.roles_mixed",
         {},
         "--columns: "},
        {{"fit", parameters, "--data", positions, "--pivot-x", "0.5", "--pivot-y", "0"},
         "usage.ball_beyond_reach",
         {"3", "1.1180 m"},
         "--data: " + positions + ": "},
        {{"fit", parameters, "--data", bare}, "usage.roles_unnamed", {}, "--data: " + bare + ": "},
        {{"fit", parameters, "--data", few},
         "usage.too_few_points",
         {"8"},
         "--data: " + few + ": "},
        {{"fit", parameters, "--data", twice},
         "usage.time_not_increasing",
         {"12"},
         "--data: " + twice + ": "},
        {{"fit", parameters, "--data", flat}, "usage.no_swing", {}, "--data: " + flat + ": "},
        {{"fit", parameters, "--data", good, "--to", "0.4"},
         "usage.swing_too_short",
         {},
         "--data: " + good + ": "},
        {{"fit", parameters, "--data", longFilm, "--to", "1000"},
         "usage.range_too_long",
         {},
         "--data: " + longFilm + ": "},
    };
    // Collects the names of the texts that have a case, for the check at the end. The views point
    // at the literals in cases, so no characters are copied.
    std::set<std::string_view> named;
    for (const Case& c : cases) {
        named.insert(c.text);
        const CommandMessage message = c.lead + CommandMessage::text(c.text, c.words) + c.tail;
        for (const Locale& locale : {czechLocale, cLocale}) {
            SCOPED_TRACE(std::string(c.text) + " in " + locale.lang);
            const Language language = languageOfLocale(locale.lang);
            const CommandLineRun run = runIn(locale, c.args);
            EXPECT_EQ(run.status, 2);
            // The expected line is built from the program's own texts, so this checks which text,
            // words and language are chosen, not how the text reads. Comparing all of err also
            // rules out a second message beside it.
            EXPECT_EQ(run.err, "kyvadlo: " + message.in(language) + "\n" + locale.hint + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
    // Every usage error of the table has its case here.
    for (const std::string_view name : commandTextNames()) {
        // Only the usage. names must all be covered; a data. or warning. text may lack a case
        // without failing here.
        if (name.starts_with("usage.")) {
            // A set counts 0 or 1. A usage text added without a case fails here under its own
            // name.
            EXPECT_TRUE(named.count(name) == 1) << name << " has no case";
        }
    }
}

// The warnings beside the results, in the locale's language, a file's
// place named in it as well.
TEST_F(LocaleMessages, WarningsInTheLocalesLanguage) {
    const std::string lab = data("lab.csv", "uhel\n56,5\n190\n");
    // Unlike the table of usage errors, these wordings are written out in both languages, so a
    // changed text shows here.
    struct Case {
        std::vector<std::string> args;
        std::string czech;
        std::string english;
    };
    // Two faults give two lines, the speed before the mass although --mk comes first on the
    // command line: the order is the program's. The parameters are given in full in place of the
    // typical ones, to make one mass negative while ms + mk is -0.99 and not zero.
    const Case cases[] = {
        {{"deflection", "--ms", "0.01", "--mk", "-1", "--r", "0.05", "--l", "1", "--vs", "-300"},
         "kyvadlo: varování: --vs: '-300' je záporná rychlost; počítáno, jak je zadáno\n"
         "kyvadlo: varování: --mk: '-1' je záporná hmotnost; počítáno, jak je zadáno\n",
         "kyvadlo: warning: --vs: '-300' is a negative speed; computed as given\n"
         "kyvadlo: warning: --mk: '-1' is a negative mass; computed as given\n"},
        {{"speed", parameters, "--data", lab},
         "kyvadlo: varování: --data: " + lab +
             ", řádek 3: '190' je výchylka mimo 0 až 180 stupňů; počítáno, jak je zadáno\n",
         "kyvadlo: warning: --data: " + lab +
             ", line 3: '190' is a deflection outside 0 to 180 degrees; computed as given\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const CommandLineRun czech = runIn(czechLocale, c.args);
        EXPECT_EQ(czech.status, 0) << czech.err;
        EXPECT_EQ(czech.err, c.czech);
        const CommandLineRun english = runIn(cLocale, c.args);
        EXPECT_EQ(english.err, c.english);
    }
    // A flood of them ends in how many more there were.
    std::vector<std::string> many{"speed", parameters, "--angle"};
    // One --angle takes all twelve values, and each -1 has to be read as a number, not as an
    // option. Ten are warned of singly, which leaves the 2 that the last line counts.
    for (int i = 0; i < 12; ++i) {
        many.push_back("-1");
    }
    const CommandLineRun flood = runIn(czechLocale, many);
    EXPECT_EQ(flood.status, 0);
    EXPECT_NE(flood.err.find("\nkyvadlo: varování: 2 dalších hodnot mimo fyzikální rozsah\n"),
              std::string::npos)
        << flood.err;
}

// A picture that cannot be written is said alike in either look, in the
// locale's language.
TEST_F(LocaleMessages, APictureThatCannotBeWrittenIsSaidAlikeInEitherLook) {
    for (const char* option : {"--png", "--svg"}) {
        SCOPED_TRACE(option);
        // The folder none is not made, so the file cannot be created in it. option + 1 skips the
        // first dash, and --png gives picture-png, a name of its own for each option.
        const std::string missing = file(std::string("none/picture") + (option + 1));
        const std::vector<std::string> args{"graph", parameters, "--vs", "300", option, missing};
        const CommandLineRun czech = runIn(czechLocale, args);
        EXPECT_EQ(czech.status, 2);
        // The reason in the middle is the system's own and stays English in the Czech message; the
        // words around it are translated. The code 2 is also the exit status. Neither option
        // appears in the text, so both passes expect the same line but for the path.
        EXPECT_EQ(czech.err, "kyvadlo: nelze zapsat " + missing +
                                 ": No such file or directory (chyba běhu 2)\n");
        const CommandLineRun english = runIn(cLocale, args);
        EXPECT_EQ(english.err, "kyvadlo: cannot write " + missing +
                                   ": No such file or directory (run-time error 2)\n");
    }
}

// A run-time error is worded by its code and step alone: the deflection and
// the graph say the same for the same parameters, in the locale's language.
TEST_F(LocaleMessages, TheDeflectionAndTheGraphSayTheSameForTheSameParameters) {
    // The member hides the placeholder of the same name: these are real options, given to both
    // commands as they are.
    struct Case {
        std::vector<std::string> parameters;
        int status;
        std::string czech;
    };
    const std::string missing = file("none/Kyvadlo.Dat");
    // The first two reach the division by zero in different ways, l = 0 and ms + mk = 0, and must
    // get the same words. r = 100 brings a result too large. The last gives only ms, so mk, r and
    // l have to come from a file that is not there, and the message lists those three.
    const Case cases[] = {
        {{"--ms", "0.01", "--mk", "1", "--r", "0.05", "--l", "0"},
         200,
         "kyvadlo: dělení nulou: s těmito parametry není kyvadlo (l = 0, ms + mk = 0 nebo ms = 0) "
         "(chyba běhu 200)\n"},
        {{"--ms", "0", "--mk", "0", "--r", "0.05", "--l", "1"},
         200,
         "kyvadlo: dělení nulou: s těmito parametry není kyvadlo (l = 0, ms + mk = 0 nebo ms = 0) "
         "(chyba běhu 200)\n"},
        {{"--ms", "0.01", "--mk", "1", "--r", "100", "--l", "1"},
         205,
         "kyvadlo: výsledek mimo rozsah čísel programu (asi 1.7e38) (chyba běhu 205)\n"},
        {{"--ms", "0.01", "--params", missing},
         2,
         "kyvadlo: parametry mk, r, l nejsou zadány a soubor parametrů " + missing +
             " neexistuje (chyba běhu 2)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        for (const Locale& locale : {czechLocale, cLocale}) {
            std::vector<std::string> deflection{"deflection", "--vs", "300"};
            // Both commands get the same speed and parameters; the graph differs only in the
            // picture it is asked for, so a difference in the words would come from the command.
            deflection.insert(deflection.end(), c.parameters.begin(), c.parameters.end());
            std::vector<std::string> graph{"graph", "--vs", "300", "--png", file("g.png")};
            graph.insert(graph.end(), c.parameters.begin(), c.parameters.end());
            const CommandLineRun fromDeflection = runIn(locale, deflection);
            const CommandLineRun fromGraph = runIn(locale, graph);
            EXPECT_EQ(fromDeflection.status, c.status);
            EXPECT_EQ(fromGraph.status, c.status);
            // Both languages are held to sameness; the exact words are checked in the Czech run
            // alone.
            EXPECT_EQ(fromGraph.err, fromDeflection.err);
            if (std::string_view(locale.lang) == czechLocale.lang) {
                EXPECT_EQ(fromDeflection.err, c.czech);
            }
        }
    }
}

}  // namespace
}  // namespace kyvadlo
