// The speed command with lab data: numbers with a decimal comma, lists by
// repeating or by semicolons and blanks, and the measurements of a file as
// a spreadsheet saves it, each refusal naming its file, line and column.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "real/RunTimeError.h"
#include "tests/support/CommandLineRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

using testing::CommandLineRun;

// The speed command with the typical parameters given, so that no file is
// needed.
CommandLineRun speed(std::vector<std::string> args, Language language = Language::english) {
    // The name comes first and the parameters last, as in fit's runs. The language is that of the
    // messages; the results keep their own words, as Prumer found in an English run shows.
    args.insert(args.begin(), "speed");
    args.insert(args.end(), typicalOptions.begin(), typicalOptions.end());
    return testing::runCommandLineHere(args, language);
}

class LabData : public testing::ScratchFolderTest {
protected:
    std::string data(const std::string& name, const std::string& bytes) const {
        put(name, bytes);
        return file(name);
    }
};

TEST(LabNumbers, ADecimalCommaIsOneNumberAndListsHaveOtherSeparators) {
    // 56,5 was once read as two values, 56 and 5, with a mean of 162.
    const CommandLineRun comma = speed({"--angle", "56,5"});
    EXPECT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(comma.out, speed({"--angle", "56.5"}).out);
    EXPECT_EQ(comma.out.find("Prumer"), std::string::npos) << "one value, no statistics";

    // The option given twice is the reference; the lists with semicolons, with blanks and with
    // decimal commas must give the same text, statistics included.
    const std::string series = speed({"--angle", "56.5", "--angle", "56.7"}).out;
    EXPECT_NE(series.find("Prumer vs="), std::string::npos);
    for (const std::vector<std::string>& same :
         {std::vector<std::string>{"--angle", "56,5; 56,7"},
          std::vector<std::string>{"--angle", "56.5 56.7"},
          std::vector<std::string>{"--angle", "56,5", "--angle", "56,7"}}) {
        EXPECT_EQ(speed(same).out, series) << same[1];
    }
    // Every number option takes the comma.
    EXPECT_EQ(speed({"--angle", "56,5", "--u-angle", "0,1"}).out,
              speed({"--angle", "56.5", "--u-angle", "0.1"}).out);
}

TEST_F(LabData, AFileGivesWhatTheSameValuesTypedGive) {
    const std::string typed = speed({"--angle", "55.8; 56.4; 56.5; 56.7; 57.1"}).out;
    // The same five values in different dress: a byte order mark and CRLF line ends, a second
    // column, a comment line and a blank one, or a time column before the wanted one. The kind
    // comes from the header where it names one, otherwise from an option.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> more;
    } cases[] = {
        {"cs-CZ export",
         "\xEF\xBB\xBFuhel;poznamka\r\n55,8;a\r\n56,4;\r\n56,5;\r\n56,7;\r\n57,1;\r\n",
         {}},
        {"en-US export", "angle,note\n55.8,a\n56.4,\n56.5,\n56.7,\n57.1,\n", {}},
        {"one per line, the kind given", "# lab 3\n55.8\n56.4\n\n56.5\n56.7\n57.1\n", {"--angle"}},
        {"decimal commas with the option",
         "55,8\n56,4\n56,5\n56,7\n57,1\n",
         {"--kind", "angle", "--decimal-comma"}},
        {"the column by number",
         "t;f\n0;55,8\n1;56,4\n2;56,5\n3;56,7\n4;57,1\n",
         {"--column", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case's own options come after the file, and speed puts the parameters behind them, so
        // a closing --angle has no value of its own and just names the kind.
        std::vector<std::string> args{"--data", data("data.csv", c.bytes)};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const CommandLineRun o = speed(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, typed);
    }
    // The kind of the values from the header: x in metres.
    EXPECT_EQ(speed({"--data", data("x.csv", "x\n0,83\n0,84\n")}).out,
              speed({"--x", "0.83 0.84"}).out);
}

TEST_F(LabData, ARefusalNamesTheFileTheLineAndTheColumn) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> more;
        std::string message;  // after "kyvadlo: --data: FILE: "
    } cases[] = {
        {"a broken number",
         "uhel;n\n56,5;1\n56,5x;1\n",
         {},
         "line 3, column 1: '56,5x' is not a number"},
        {"a control character shown escaped",
         "uhel\n5\x1b[2J\n",
         {},
         "line 2, column 1: '5\\x1B[2J' is not a number"},
        {"the comma left open",
         "56,5\n56,7\n",
         {"--angle"},
         "line 1: the comma may separate two fields or be a decimal comma: say --decimal-comma, "
         "or --separator ','"},
        {"no kind",
         "56.5\n",
         {},
         "the file has no header to say what was measured; say --kind "
         "angle|x|y, or --angle, --x or --y without a value"},
        {"two kinds",
         "angle;x\n56;0.8\n",
         {},
         "line 1: the columns angle, x all fit; say which "
         "with --column"},
        {"a column not there",
         "angle;x\n56;0.8\n",
         {"--column", "y"},
         "line 1: no column is named 'y'"},
        {"mixed marks",
         "uhel\n56,5\n56.7\n",
         {},
         "line 3, column 1: '56.7' has a decimal point, but the numbers before it a decimal "
         "comma (line 2)"},
        {"nothing to read", "uhel\n", {}, "holds no measurements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data("lab.csv", c.bytes);
        std::vector<std::string> args{"--data", path};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const CommandLineRun o = speed(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        // Comparing all of err shows that there is one refusal and then the hint, with no second
        // complaint about the same file.
        EXPECT_EQ(o.err,
                  "kyvadlo: --data: " + path + ": " + c.message + "\nTry 'kyvadlo --help'.\n");
    }
    const CommandLineRun czech =
        speed({"--data", data("cz.csv", "uhel\n56,5x\n")}, Language::czechPlain);
    EXPECT_NE(czech.err.find("radek 2, sloupec 1: '56,5x' neni cislo"), std::string::npos)
        << czech.err;
    const CommandLineRun withDiacritics =
        speed({"--data", data("cz.csv", "uhel\n56,5x\n")}, Language::czech);
    EXPECT_NE(withDiacritics.err.find("řádek 2, sloupec 1: '56,5x' není číslo"), std::string::npos)
        << withDiacritics.err;
}

TEST_F(LabData, OnlyARegularFileIsRead) {
    std::filesystem::create_directory(folder_ / "folder");
    const std::string fifo = (folder_ / "fifo").string();
    // Nothing writes to the fifo, and opening one to read waits for a writer, so a command that
    // just opened it would hang the test. The case needs a real fifo, hence the assert: a failed
    // mkfifo would leave a missing file, refused for another cause.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero gives bytes without end, so it too has to be turned away before reading. The
    // folder, the fifo and the device share one cause and one code; a path that leads nowhere has
    // its own.
    const struct {
        std::string path;
        int status;
        const char* words;
    } cases[] = {
        {(folder_ / "folder").string(), errc::accessDenied,
         "may not be read, or is no regular file"},
        {fifo, errc::accessDenied, "may not be read, or is no regular file"},
        {"/dev/zero", errc::accessDenied, "may not be read, or is no regular file"},
        {(folder_ / "missing.csv").string(), errc::fileNotFound, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CommandLineRun o = speed({"--data", c.path, "--angle"});
        EXPECT_EQ(o.status, c.status);
        // A run-time error ends with its code, in place of the hint that follows a usage error.
        EXPECT_EQ(o.err, "kyvadlo: --data: " + c.path + ": " + c.words + " (run-time error " +
                             std::to_string(c.status) + ")\n");
    }
}

TEST_F(LabData, ValuesOutOfRangeAreWarnedOrWithStrictRefused) {
    // this-> is needed since the variable hides the method of its name from its own initializer
    // on.
    const std::string data = this->data("lab.csv", "uhel\n56\n190\n");
    const struct {
        std::vector<std::string> args;  // the typical parameters follow
        std::string warning;            // after "kyvadlo: warning: "
    } cases[] = {
        {{"deflection", "--vs", "-300"}, "--vs: '-300' is a negative speed"},
        {{"deflection", "--vs", "300", "--ms", "-0,01", "--mk", "1", "--r", "0.05", "--l", "1"},
         "--ms: '-0.01' is a negative mass"},
        {{"speed", "--angle", "200"}, "--angle: '200' is a deflection outside 0 to 180 degrees"},
        {{"speed", "--angle", "-1"}, "--angle: '-1' is a deflection outside 0 to 180 degrees"},
        {{"speed", "--data", data},
         "--data: " + data + ", line 3: '190' is a deflection outside 0 to 180 degrees"},
        {{"table", "--vs", "-100:100:50"}, "--vs: '-100' is a negative speed"},
        {{"swing", "--vs", "-10", "--format", "csv", "--until", "0.001"},
         "--vs: '-10' is a negative speed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        std::vector<std::string> args = c.args;
        // A case with its own --ms brings all four parameters; adding the typical ones would give
        // them twice, which is a usage error.
        if (std::find(args.begin(), args.end(), "--ms") == args.end()) {
            args.insert(args.end(), typicalOptions.begin(), typicalOptions.end());
        }
        const CommandLineRun warned = testing::runCommandLineHere(args);
        EXPECT_EQ(warned.status, 0);
        EXPECT_NE(warned.out, "") << "computed as before";
        EXPECT_EQ(warned.err, "kyvadlo: warning: " + c.warning + "; computed as given\n");

        args.push_back("--strict");
        const CommandLineRun strict = testing::runCommandLineHere(args);
        EXPECT_EQ(strict.status, 2);
        EXPECT_EQ(strict.out, "");
        EXPECT_EQ(strict.err, "kyvadlo: " + c.warning + " (--strict)\nTry 'kyvadlo --help'.\n");
    }
    // The edges are in range, and every command takes --strict.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"speed", "--angle", "0; 180", "--strict"},
          std::vector<std::string>{"deflection", "--vs", "0", "--strict"},
          std::vector<std::string>{"table", "--vs", "0:100:50", "--strict"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), typicalOptions.begin(), typicalOptions.end());
        const CommandLineRun run = testing::runCommandLineHere(all);
        EXPECT_EQ(run.err, "") << args[0];
    }
    // A file of many values out of range says a few, then how many more.
    std::string many = "uhel\n";
    for (int i = 0; i < 1000; ++i) {
        many += "200\n";
    }
    const CommandLineRun flood = speed({"--data", this->data("many.csv", many)});
    EXPECT_EQ(flood.status, 0);
    // Of the 1000 faults ten are warned of one by one and one line counts the remaining 990, so
    // err has 11 lines.
    EXPECT_EQ(std::count(flood.err.begin(), flood.err.end(), '\n'), 11);
    EXPECT_NE(flood.err.find("warning: 990 more values outside their physical range\n"),
              std::string::npos)
        << flood.err;
}

TEST(LabResults, StatedAsAReportStatesThem) {
    // Two values: uA is half their distance in speed, the result is rounded
    // to its two digits, and U = k*uA from the unrounded uA.
    const CommandLineRun text = speed({"--angle", "56.5; 56.7", "--k", "3"});
    ASSERT_EQ(text.status, 0) << text.err;
    // Without drag the two speeds are 299.46111 and 300.43336: uA is half of 0.97226, 0.48613, and
    // the mean is 299.947. Two digits of uA give 299.95 and 0.49. With k = 3, U is 1.458, so 1.5,
    // and the mean is rounded to one decimal as well, 299.9.
    EXPECT_NE(text.out.find("Nejistota typu A uA=0.48613\n"
                            "vs = (299.95 \u00b1 0.49) m/s\n"
                            "Relativni nejistota ur= 0.16 %\n"
                            "vs = (299.9 \u00b1 1.5) m/s (k = 3)\n"),
              std::string::npos)
        << text.out;
    const CommandLineRun json = speed({"--angle", "56.5; 56.7", "--format", "json"});
    // k is 2 by default, and U = 2 * 0.48613 = 0.97226 gives 0.97. Doubling the rounded 0.49 would
    // give 0.98, so this number tells which uA was used.
    EXPECT_NE(json.out.find("\"result\": {\n"
                            "      \"value\": 299.95,\n"
                            "      \"uncertainty\": 0.49,\n"
                            "      \"relative_percent\": 0.16,\n"
                            "      \"coverage_factor\": 2,\n"
                            "      \"expanded_uncertainty\": 0.97,\n"
                            "      \"text\": \"vs = (299.95 \u00b1 0.49) m/s\"\n"
                            "    }"),
              std::string::npos)
        << json.out;
    // One value with input uncertainties: type B alone.
    const CommandLineRun single = speed({"--angle", "56.61083", "--u-angle", "0.1"});
    // The speed changes by about 4.86 m/s for a degree here, so 0.1 degrees make 0.486. With one
    // value there is no scatter, and uC is stated where a series has uA.
    EXPECT_NE(single.out.find("Kombinovana nejistota uC=0.48610\nvs = (300.00 \u00b1 0.49) m/s\n"),
              std::string::npos)
        << single.out;
    // One value alone has no uncertainty to state.
    EXPECT_EQ(speed({"--angle", "56.5"}).out.find("\u00b1"), std::string::npos);
    for (const char* k : {"0", "-1", "x"}) {
        EXPECT_EQ(speed({"--angle", "56.5", "--k", k}).status, 2) << k;
    }
}

TEST(LabResults, CsvForASpreadsheetWithADecimalComma) {
    const CommandLineRun csv =
        speed({"--angle", "56,5; 56,7", "--format", "csv", "--decimal-comma"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The numbers are in full here, not rounded as in the report, and with the decimal comma the
    // separator is the semicolon. The five empty fields at the end of a row are the uncertainties
    // that were not given; they stay so that each row has as many fields as the header.
    EXPECT_EQ(csv.out,
              "row;value;without_drag;with_drag;measured;ms;mk;r;l;u_value;u_ms;u_mk;u_r;u_l\n"
              "1;56,5;299,46110556758066;299,931189070168;angle_deg;0,01;1;0,05;1;;;;;\n"
              "2;56,7;300,43336323260206;300,90658461845055;angle_deg;0,01;1;0,05;1;;;;;\n")
        << "one row a measurement, no summary unless asked";
    const CommandLineRun tab =
        speed({"--angle", "56,5", "--format", "csv", "--decimal-comma", "--separator", "\t"});
    EXPECT_EQ(tab.out.substr(0, tab.out.find('\n')),
              "row\tvalue\twithout_drag\twith_drag\tmeasured\tms\tmk\tr\tl\tu_value\tu_ms\tu_mk\tu_"
              "r\tu_l");
    const CommandLineRun summary =
        speed({"--angle", "56,5; 56,7", "--format", "csv", "--decimal-comma", "--summary"});
    // A blank line parts the two tables. Without one, npos + 2 is 1, second would start inside the
    // first header and the next check would fail.
    const std::string second = summary.out.substr(summary.out.find("\n\n") + 2);
    EXPECT_EQ(second.substr(0, second.find('\n')), "statistic;value;without_drag;with_drag");
    // The second column is for the measured value: it has no result and so is empty here, while
    // the next row keeps k = 2 in it. With drag the speeds average 300.4189, giving 300,42, and U
    // is 0.97540, giving 0,98 against 0,97 without drag.
    EXPECT_NE(second.find("\nresult_value;;299,95;300,42\n"), std::string::npos) << second;
    EXPECT_NE(second.find("\nexpanded_uncertainty;2;0,97;0,98\n"), std::string::npos) << second;
}

}  // namespace
}  // namespace kyvadlo
