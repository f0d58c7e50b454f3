// The command line's frame: help, version, the language, the number options
// read as the dialogue reads them, the parameters with the parameter file
// behind them, the output options, and each way a run ends. A probe command
// shows what a command receives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Command.h"
#include "cli/CommandErrors.h"
#include "cli/CommandLine.h"
#include "cli/OptionValues.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"
#include "tests/support/CommandLineRun.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"
#include "text/NumberText.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

// Prints the four parameters and the output style it was given.
class ProbeCommand : public Command {
public:
    std::string name() const override { return "probe"; }
    std::string summary() const override { return "shows its options"; }
    // Registers both groups of options on the parser. Their values are asked for only in run, once
    // the command line has been parsed.
    void addOptions(CLI::App& command) override {
        parameters_.addTo(command, words());
        output_.addTo(command, words());
    }
    void run(std::ostream& out) override {
        const PendulumParameters p = parameters_.resolve();
        const OutputStyle style = output_.resolve();
        // formatRealDefault puts a blank before each of these positive numbers, so they need no
        // separator between them. The format is printed as the number of its enumerator: 0 is
        // text, 1 csv and 2 json, as the tests below expect.
        out << formatRealDefault(p.ms) << formatRealDefault(p.mk) << formatRealDefault(p.r)
            << formatRealDefault(p.l) << " format " << static_cast<int>(style.format) << " sep "
            << style.csv.separator;
    }

private:
    // These keep what the options were given from addOptions until run, so they belong to the
    // command and not to either method.
    ParameterOptions parameters_;
    OutputOptions output_;
};

using Outcome = testing::CommandLineRun;

// The command line with the probe as its only command.
Outcome runWith(const std::vector<std::string>& args, Language language = Language::english) {
    // Filled by push_back because an initializer list would have to copy its elements, and a
    // unique_ptr cannot be copied. The commands are then handed over for the run.
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<ProbeCommand>());
    return testing::runCommandLineHere(args, language, std::move(commands));
}

// Each test runs in a fresh folder, where the parameter file is looked for.
class CommandLine : public testing::InScratchFolderTest {
protected:
    // Binary mode keeps "\r\n" as written on every platform. The stream closes at the end of the
    // method, so the bytes are in the file before a command reads it.
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder_ / name, std::ios::binary);
        out << bytes;
    }
};

// What the probe prints for ms 0.01, mk 1, r 0.05 and l 1 with the output options left at their
// defaults.
const std::string typicalProbe =
    " 1.0000000000E-02 1.0000000000E+00 5.0000000000E-02 1.0000000000E+00 format 0 sep ,";

TEST_F(CommandLine, NoArgumentsLeaveItToTheDialogue) {
    const Outcome run = runWith({});
    // An empty status is not success but "nothing was run here", which the caller must tell apart
    // from 0. Both streams stay empty so that the dialogue starts on a clean screen.
    EXPECT_FALSE(run.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
    for (const char* help : {"-h", "--help"}) {
        const Outcome run = runWith({help});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage: kyvadlo"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("probe"), std::string::npos) << "the commands are listed";
        EXPECT_EQ(run.err, "");
    }
    for (const char* version : {"-V", "--version"}) {
        const Outcome run = runWith({version});
        EXPECT_EQ(run.status, 0);
        // The version macro is a string literal, joined to its neighbours when compiled. The
        // output is compared whole, so an extra line would fail.
        EXPECT_EQ(run.out, "kyvadlo " KYVADLO_VERSION "\n");
    }
    // After the name of a command, help shows the options which that command registered.
    const Outcome commandHelp = runWith({"probe", "--help"});
    EXPECT_EQ(commandHelp.status, 0);
    EXPECT_NE(commandHelp.out.find("--ms"), std::string::npos) << commandHelp.out;
    EXPECT_NE(commandHelp.out.find("--params"), std::string::npos);
    EXPECT_NE(commandHelp.out.find("--format"), std::string::npos);
}

TEST_F(CommandLine, HelpInCzech) {
    const Outcome run = runWith({"probe", "--help"}, Language::czech);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Použití: kyvadlo probe"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hmotnost střely, kg"), std::string::npos);
    // The descriptions stand in one column, counted in letters shown.
    const std::size_t ms = run.out.find("  --ms ČÍSLO");
    // The search starts at the option, so the words are not found in some earlier place.
    const std::size_t said = run.out.find("hmotnost střely", ms);
    ASSERT_NE(ms, std::string::npos);
    const std::string before = run.out.substr(ms, said - ms);
    // "  --ms ČÍSLO" shows 12 letters but takes 14 bytes in UTF-8, as Č and Í have two bytes each.
    // Padding counted in bytes would add 18 blanks instead of 20 and set this description two
    // columns to the left.
    EXPECT_EQ(before, "  --ms ČÍSLO" + std::string(32 - 12, ' '));
    // The plain edition has the same Czech words without their accents.
    const Outcome plain = runWith({"probe", "--help"}, Language::czechPlain);
    EXPECT_NE(plain.out.find("Pouziti: kyvadlo probe"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("hmotnost strely, kg"), std::string::npos);
}

TEST(OptionNumbers, TakeExactlyTheFormsOfTheDialogue) {
    struct Case {
        const char* text;
        double value;
    };
    // Several forms are wider than the usual ones: a lone point is zero, a comma serves as the
    // decimal point, blanks may surround the number, and "$" starts a hexadecimal exponent, so
    // that "1E$A" is 1 times 10 to the 10th. The upper limit lies between 1.7014e38, taken here,
    // and 1.7015e38, refused below.
    const std::vector<Case> accepted = {
        {"0.01", 0.01}, {"1e-2", 0.01}, {"1E-02", 0.01},    {" 300 ", 300.0},
        {"\t2.5", 2.5}, {"1.", 1.0},    {".5", 0.5},        {"+3", 3.0},
        {"-3", -3.0},   {".", 0.0},     {"1E$A", 1e10},     {"1.7014e38", 1.7014e38},
        {"2e-40", 0.0},  // below the smallest real: 0
        {"56,5", 56.5}, {",5", 0.5},    {"-1,5e2", -150.0},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readOptionReal("--vs", c.text).value(), c.value);
    }
    // Together with "0." the 62 remaining ones make a text of exactly 64 characters. Its value is
    // small, so only the length is put to the test.
    const std::string longest(64, '1');
    EXPECT_EQ(readOptionReal("--vs", "0." + longest.substr(2)).value(),
              std::stod("0." + longest.substr(2)));
    // "0x10", "inf" and "nan" are forms that strtod accepts, so handing the text straight to the C
    // library would not do. A second comma or point is refused in whatever order the two come.
    for (const std::string& rejected : std::vector<std::string>{
             "", " ", "abc", "1 2", "1,5,3", "1.5,3", "1,5.3", "0x10", "1.7015e38", "1e39", "1e64",
             "1e", "e5", "$10", "1\r\n", "3m", std::string(65, '1'), "inf", "nan"}) {
        SCOPED_TRACE(rejected);
        try {
            readOptionReal("--vs", rejected);
            // This failure is not fatal, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            // The message quotes the text untouched, with its blanks and line ends.
            EXPECT_EQ(e.message.in(Language::english), "--vs: '" + rejected + "' is not a number");
        }
    }
}

TEST(OptionNumbers, ListsBySemicolonsBlanksOrRepeatingNeverByCommas) {
    // Unwraps each Real to a double so that whole vectors can be compared.
    const auto list = [](const std::vector<std::string>& texts) {
        std::vector<double> values;
        for (const Real v : readOptionRealList("--angle", texts)) {
            values.push_back(v.value());
        }
        return values;
    };
    EXPECT_EQ(list({"56,5"}), std::vector<double>{56.5}) << "a comma is never a separator";
    EXPECT_EQ(list({"56,5; 56,7"}), (std::vector<double>{56.5, 56.7}));
    EXPECT_EQ(list({"56.5 56.7\t57"}), (std::vector<double>{56.5, 56.7, 57}));
    // Each repeated option may itself hold a list, and the values are joined in the order given. A
    // trailing semicolon adds no value.
    EXPECT_EQ(list({"56.5", "56,7;", " 57 "}), (std::vector<double>{56.5, 56.7, 57}));
    // The valid "1" in front shows that one bad text spoils the whole list, and an empty one
    // counts as bad. "10,5,1" is not split into 10.5 and 1.
    for (const char* rejected : {"10,5,1", "10.5,1", "", " ; ", "10;x"}) {
        EXPECT_THROW(readOptionRealList("--angle", {"1", rejected}), UsageError) << rejected;
    }
}

TEST_F(CommandLine, ParametersGivenOrFromTheParameterFile) {
    writeFile("Kyvadlo.Dat", typicalParameterFile);
    EXPECT_EQ(runWith({"probe"}).out, typicalProbe);
    // An option takes precedence over the file for its own parameter only: ms and l change, while
    // mk and r still come from the file. The two spellings, with a blank and with "=", are both
    // tried.
    const Outcome some = runWith({"probe", "--ms", "0.02", "--l=2"});
    EXPECT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(
        some.out,
        " 2.0000000000E-02 1.0000000000E+00 5.0000000000E-02 2.0000000000E+00 format 0 sep ,");

    // The file holds ms, mk, r and l in that order, one to a line, so four different numbers would
    // expose a swap. Kyvadlo.Dat is still in the folder but must not be used once --params names
    // another file.
    writeFile("other.dat", "1\r\n2\r\n3\r\n4\r\n");
    const Outcome other = runWith({"probe", "--params", "other.dat", "--r", "0.5"});
    EXPECT_EQ(
        other.out,
        " 1.0000000000E+00 2.0000000000E+00 5.0000000000E-01 4.0000000000E+00 format 0 sep ,");
}

TEST_F(CommandLine, AllFourGivenNeedNoParameterFile) {
    // The scratch folder has no Kyvadlo.Dat, so status 0 shows that the file is not required when
    // nothing is missing.
    const Outcome run = runWith({"probe", "--ms", "1e-2", "--mk", "1", "--r", ".05", "--l", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, typicalProbe);
}

TEST_F(CommandLine, MissingParameterFileNamesTheParametersAndThePlace) {
    const Outcome run = runWith({"probe", "--ms", "0.01", "--r", "0.05"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the parameters still lacking are named, and the path is given in full although the
    // command line never mentioned it.
    EXPECT_EQ(run.err, "kyvadlo: the parameters mk, l are not given, and the parameter file " +
                           (folder_ / "Kyvadlo.Dat").string() +
                           " does not exist (run-time error 2)\n");

    // "plain" is a file, so "plain/p.dat" asks for a file inside something that is not a folder.
    // That is error 3, path not found, as against error 2 for a file missing from an existing
    // folder.
    writeFile("plain", "");
    const Outcome czech = runWith({"probe", "--params", "plain/p.dat"}, Language::czechPlain);
    EXPECT_EQ(czech.status, 3);
    EXPECT_EQ(czech.err, "kyvadlo: parametry ms, mk, r, l nejsou zadany a soubor parametru " +
                             (folder_ / "plain/p.dat").string() +
                             " nelezi v zadne slozce (chyba behu 3)\n");
}

TEST_F(CommandLine, MalformedParameterFileStopsWithItsCode) {
    writeFile("Kyvadlo.Dat", "0.01\r\nabc\r\n");
    const Outcome run = runWith({"probe"});
    // The exit status is the run-time error number itself. The first line is a good number, so the
    // fault is met in the middle of the file.
    EXPECT_EQ(run.status, 106);
    EXPECT_NE(run.err.find("holds a value that is not a number (run-time error 106)"),
              std::string::npos)
        << run.err;
}

TEST_F(CommandLine, ParameterFileIsOnlyRead) {
    writeFile("Kyvadlo.Dat", typicalParameterFile);
    const fs::file_time_type before = fs::last_write_time(folder_ / "Kyvadlo.Dat");
    // The ms given differs from the one in the file, so saving the parameters would change its
    // bytes.
    runWith({"probe", "--ms", "0.5"});
    // The time shows a rewrite with the same bytes; the contents, compared below, show a change
    // too quick for the clock of the file system.
    EXPECT_EQ(fs::last_write_time(folder_ / "Kyvadlo.Dat"), before);
    std::ifstream in(folder_ / "Kyvadlo.Dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), typicalParameterFile);
}

TEST_F(CommandLine, OutputOptions) {
    writeFile("Kyvadlo.Dat", typicalParameterFile);
    EXPECT_NE(runWith({"probe", "--format", "csv", "--separator", ";"}).out.find("format 1 sep ;"),
              std::string::npos);
    // The separator keeps its default of a comma when only the format is given.
    EXPECT_NE(runWith({"probe", "--format=json"}).out.find("format 2 sep ,"), std::string::npos);
    EXPECT_NE(runWith({"probe", "--separator", "\t"}).out.find("sep \t"), std::string::npos);
}

TEST_F(CommandLine, UsageErrorsNameTheOptionAndTheValue) {
    writeFile("Kyvadlo.Dat", typicalParameterFile);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case is one mistake, so its message can be compared whole. A point is refused as a
    // separator because it can stand inside a number, and ";;" because it is more than one
    // character.
    const std::vector<Case> cases = {
        {{"nonsense"}, "unknown command 'nonsense'"},
        {{"--nonsense"}, "unknown option '--nonsense'"},
        {{"probe", "--vs", "1"}, "unknown option '--vs'"},
        {{"probe", "extra"}, "unexpected argument 'extra'"},
        {{"probe", "--ms"}, "--ms: needs a value"},
        {{"probe", "--ms", "1", "--ms", "2"}, "--ms: is given more than once"},
        {{"probe", "--ms", "abc"}, "--ms: 'abc' is not a number"},
        {{"probe", "--mk=1 2"}, "--mk: '1 2' is not a number"},
        {{"probe", "--format", "xml"}, "--format: 'xml' is none of text, csv, json"},
        {{"probe", "--separator", "."},
         "--separator: '.' is not one character that cannot be part of a number or a name"},
        {{"probe", "--separator", ";;"},
         "--separator: ';;' is not one character that cannot be part of a number or a name"},
        // A value outside the choices the parser checks itself.
        {{"--lang", "xx"}, "--lang: 'xx' is none of " + editionChoices()},
    };
    for (const Case& c : cases) {
        const Outcome run = runWith(c.args);
        SCOPED_TRACE(c.message);
        // Status 2 also belongs to a missing parameter file, so the message, not the status, tells
        // the two apart.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The hint on a second line follows usage errors only; the run-time errors above end after
        // their own line.
        EXPECT_EQ(run.err, "kyvadlo: " + c.message + "\nTry 'kyvadlo --help'.\n");
    }
    // The message and the hint both change with the language, while the option and the value stay
    // as typed.
    const Outcome czech = runWith({"probe", "--ms", "abc"}, Language::czechPlain);
    EXPECT_EQ(czech.err, "kyvadlo: --ms: 'abc' neni cislo\nZkuste 'kyvadlo --help'.\n");
    EXPECT_EQ(runWith({"--lang", "xx"}, Language::czechPlain).err,
              "kyvadlo: --lang: 'xx' neni zadna z moznosti " + editionChoices() +
                  "\nZkuste 'kyvadlo --help'.\n");
}

TEST_F(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    std::ostream broken(nullptr);  // every write fails
    std::ostringstream err;
    DialogueOptions dialogue;
    // Called directly, since this test has to supply an output stream of its own. --version alone
    // would end with 0, so the 101 can come only from the failed writing.
    const std::optional<int> status =
        runCommandLine({"--version"}, broken, err, Language::english, dialogue);
    EXPECT_EQ(status, 101);
    EXPECT_EQ(err.str(), "kyvadlo: the output could not be written (run-time error 101)\n");
}

// Memory running out in a command, after some of its results went out, ends
// it with 203 and the words for it, as the dialogue ends.
class GreedyCommand : public Command {
public:
    std::string name() const override { return "greedy"; }
    std::string summary() const override { return "runs out of memory"; }
    // Nothing to register, but the base class asks for the method.
    void addOptions(CLI::App&) override {}
    void run(std::ostream& out) override {
        out << "first rows\n";
        // Thrown by hand after a first line of output, which gives the same exception as a failed
        // allocation without using up the machine's memory.
        throw std::bad_alloc();
    }
};

TEST(CommandLineMemory, RunningOutIsRunTimeError203) {
    struct Case {
        Language language;
        // A view is enough, since the literals below last for the whole program.
        std::string_view err;
    };
    for (const auto& [language, err] : {
             Case{Language::english, "kyvadlo: not enough memory (run-time error 203)\n"},
             Case{Language::czech, "kyvadlo: nedostatek paměti (chyba běhu 203)\n"},
             Case{Language::czechPlain, "kyvadlo: nedostatek pameti (chyba behu 203)\n"},
         }) {
        // A fresh set for each language, because the run takes the commands over.
        std::vector<std::unique_ptr<Command>> commands;
        commands.push_back(std::make_unique<GreedyCommand>());
        const Outcome run = testing::runCommandLineHere({"greedy"}, language, std::move(commands));
        EXPECT_EQ(run.status, 203);
        // The whole of standard error is compared: the rows already written must not turn up in
        // it, and no usage hint may follow.
        EXPECT_EQ(run.err, err);
    }
}

}  // namespace
}  // namespace kyvadlo
