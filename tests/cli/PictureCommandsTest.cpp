// kyvadlo swing and kyvadlo graph without a display: the numbers in each
// format, the pictures written to files and read back, the mistakes and
// failures with their statuses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "graphics/SwingPlot.h"
#include "physics/Swing.h"
#include "tests/support/CommandLineRun.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::CommandLineRun;

// The command with the typical parameters, save those that `args` gives.
Outcome runWith(const std::string& command, std::vector<std::string> args) {
    // typicalOptions is a flat list of option and value in turn, so the loop goes in steps of two.
    // An option that the test passes itself suppresses the typical pair: a test's own "--l", "0"
    // is the only --l on the line. The search looks at values as well as names, so a value must
    // not equal an option's name.
    const std::vector<std::string>& typical = typicalOptions;
    for (std::size_t i = 0; i + 1 < typical.size(); i += 2) {
        if (std::find(args.begin(), args.end(), typical[i]) == args.end()) {
            // Option and value go in together at the front, which keeps them adjacent. The pairs
            // end up in reverse order, ahead of the test's own arguments.
            args.insert(args.begin(), {typical[i], typical[i + 1]});
        }
    }
    // The command is inserted last so that it stands before every option. args is a copy, so the
    // caller's list stays as it was.
    args.insert(args.begin(), command);
    return testing::runCommandLineHere(args);
}

class PictureCommands : public testing::ScratchFolderTest {};

// Finds a number by the text before it. The pattern is itself a regular expression, put in front
// of ": " and the number, and must hold no capturing group, because the number is read as group 1.
// A null in the JSON doesn't match the digits, so it gives nullopt like a missing key.
std::optional<double> jsonNumber(const std::string& json, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex(pattern + R"(: (-?[0-9.e+-]+))"))) {
        return std::nullopt;
    }
    return std::stod(m[1]);
}

TEST_F(PictureCommands, JsonGivesEachLargestDeflectionAndTheRootTheyAgreeWith) {
    const Outcome run = runWith("swing", {"--vs", "300", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The reference comes straight from the physics code with the same speed, so the test compares
    // the command's output with unformatted doubles.
    const SwingNumbers n = computeSwingNumbers(typicalParameters, 300);
    // One swing's object, used for both the swing without drag and the one with it. The \S+ stands
    // for a number checked further down, while the step is pinned literally as 1e-04. The \n in
    // the raw string is the regular expression's own escape for a line end.
    const std::string firstSwing =
        R"(\{\n    "over_the_top": false,\n    "t_s": \S+,\n    "deflection_deg": \S+,\n)"
        R"(    "step_s": 1e-04\n  \})";
    // regex_match must cover the whole output, so an extra key, a changed order or other
    // indentation fails here, even where the single numbers would still be found.
    const std::regex shape(R"(\{\n  "without_drag": )" + firstSwing + R"(,\n  "with_drag": )" +
                           firstSwing +
                           R"(,\n  "balance_root_deg": \S+,\n  "difference_rad": \S+\n\}\n)");
    EXPECT_TRUE(std::regex_match(run.out, shape)) << run.out;
    // Read back, the numbers are the physics' to the last bit.
    EXPECT_EQ(jsonNumber(run.out, R"("without_drag": \{\s*"over_the_top": false,\s*"t_s")"),
              n.withoutDrag->t);
    // The [^}]* crosses line ends but not a closing brace, so the deflection found is the one
    // inside "with_drag" and not one from a later object.
    EXPECT_NEAR(*jsonNumber(run.out, R"("with_drag": [^}]*"deflection_deg")"), 56.5141, 1e-4);
    EXPECT_NEAR(*jsonNumber(run.out, R"("balance_root_deg")"), 56.5141, 1e-4);
    // The difference may have either sign, hence fabs. It is in radians, while the two angles
    // above are in degrees.
    EXPECT_LT(std::fabs(*jsonNumber(run.out, R"("difference_rad")")), 1e-6);
}

TEST_F(PictureCommands, OverTheTopTheNumbersSaySoInsteadOfADeflection) {
    const Outcome json = runWith("swing", {"--vs", "700", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // Going over the top still has a time, so t_s follows as a number; only the values that need a
    // largest deflection turn to null.
    EXPECT_NE(json.out.find("\"without_drag\": {\n    \"over_the_top\": true,\n    \"t_s\": "),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(R"("deflection_deg": null)"), std::string::npos);
    EXPECT_NE(json.out.find(R"("difference_rad": null)"), std::string::npos);
    // The drag search stops at the top, where the balance equation has no root.
    EXPECT_NE(json.out.find(R"("balance_root_deg": null)"), std::string::npos) << json.out;

    const Outcome text = runWith("swing", {"--vs", "700", "--format", "text"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Bez odporu vzduchu:\nPres vrchol v case t=0.66298\n"),
              std::string::npos)
        << text.out;
    // With no largest deflection there is nothing to compare, so the text leaves out the lines for
    // the difference and the root instead of printing placeholders.
    EXPECT_EQ(text.out.find("Rozdil"), std::string::npos);
    EXPECT_EQ(text.out.find("Koren"), std::string::npos) << text.out;
}

TEST_F(PictureCommands, TextInTheDialoguesWordsAndFormat) {
    const Outcome run = runWith("swing", {"--vs", "300", "--format", "text"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole text is compared, so spacing, blank lines and rounding all count. Deflection and
    // root both print as 56.51410, yet the last line isn't zero: 5.66E-09 rad is about 3.2E-07
    // degrees, far below the fifth decimal.
    EXPECT_EQ(run.out,
              "Bez odporu vzduchu:\nNejvetsi vychylka f=56.61083\nV case t=0.53395\n\n"
              "S odporem vzduchu:\nNejvetsi vychylka f=56.51410\nV case t=0.53357\n\n"
              "Koren rovnice k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f): f=56.51410\n"
              "Rozdil (rad)= 5.6595205189E-09\n");
}

// Splits at each separator and knows no quoting, which is enough for plain numbers and names. The
// line end after the last row adds no row. An empty last field is lost, so "a," gives one field
// and would fail a check of the column count.
std::vector<std::vector<std::string>> csvRows(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream l(line);
        for (std::string f; std::getline(l, f, separator);) {
            fields.push_back(f);
        }
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(PictureCommands, CsvRunsEveryMillisecondUntilBothHaveReachedTheirLargestDeflection) {
    const Outcome run = runWith("swing", {"--vs", "300", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = csvRows(run.out, ',');
    // The checks below index rows[0], rows[1] and the last row, so the test stops here if they
    // don't exist.
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"t_s", "theta_without_drag_deg", "theta_with_drag_deg"}));
    // 0 to 0.534 s: the later largest deflection, 0.53395 s, lies before
    // the last row and after the one before it.
    ASSERT_EQ(rows.size(), 1u + 535u);
    // Row 0 is the header, so row i holds the time (i - 1) ms: row 1 is "0.000" and row 535 is
    // "0.534". The times are compared as text, which pins the three decimals too.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 3u) << i;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%.3f", static_cast<double>(i - 1) / 1000);
        EXPECT_EQ(rows[i][0], expected);
    }
    // The swing starts at rest position, and the angle prints as a bare "0", without the fixed
    // decimals of the time column.
    EXPECT_EQ(rows[1][1], "0");
    // The last row is at the top of the swing without drag.
    EXPECT_NEAR(std::stod(rows.back()[1]), 56.61083, 1e-3);
    // Drag makes the swing smaller, so at the end its angle must lie below the one without drag;
    // this also catches the two columns being exchanged.
    EXPECT_LT(std::stod(rows.back()[2]), std::stod(rows.back()[1]));

    const Outcome shorter = runWith("swing", {"--vs", "300", "--format", "csv", "--until", "0.05",
                                              "--interval", "0.01", "--separator", ";"});
    ASSERT_EQ(shorter.status, 0) << shorter.err;
    const auto few = csvRows(shorter.out, ';');
    // From 0 to 0.05 in steps of 0.01 with both ends included makes 6 rows, and the header is one
    // more.
    ASSERT_EQ(few.size(), 1u + 6u);
    // The time has two decimals here, as the interval 0.01 has, where the millisecond rows above
    // have three.
    EXPECT_EQ(few.back()[0], "0.05");
    EXPECT_EQ(few[0][2], "theta_with_drag_deg");
}

TEST_F(PictureCommands, SwingPngIsThePlotAtTheScaleAsked) {
    const Outcome run =
        runWith("swing", {"--vs", "300", "--png", file("swing.png"), "--scale", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With a picture asked for and no --format, the numbers are not printed.
    EXPECT_EQ(run.out, "");
    const auto image = testing::decodePngToIndices(testing::readWholeFile(file("swing.png")));
    ASSERT_TRUE(image);
    // The size is asserted before the loops, since they read pixels up to 1279, 959 without
    // looking at the image's bounds. It is the plot's 640 by 480 times the scale 2.
    ASSERT_EQ(image->width, 1280);
    ASSERT_EQ(image->height, 960);
    const Framebuffer plot = drawSwingPlot(typicalParameters, 300);
    // Wrong pixels are counted and checked once; a check inside the loops could report over a
    // million failures for one shifted picture.
    int wrong = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            // Each pixel of the plot becomes a block of 2 by 2. Halving the coordinates finds its
            // source: columns 4 and 5 of the image both compare with column 2 of the plot.
            wrong += image->at(x, y) != plot.at(x / 2, y / 2);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PictureCommands, GraphPngIsTheDialoguesGraphPixelForPixel) {
    const Outcome run = runWith("graph", {"--vs", "300", "--png", file("graph.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto image = testing::decodePngToIndices(testing::readWholeFile(file("graph.png")));
    ASSERT_TRUE(image);
    RunState state = testing::typicalState();
    // The comparison is wrapped in EXPECT_TRUE so that a failure prints a plain false and not the
    // contents of both pixel arrays.
    EXPECT_TRUE(image->pixels == testing::drawnGraph(state).pixels());
}

TEST_F(PictureCommands, MistakesAndFailuresEndWithTheirStatus) {
    // message is only a part of what must appear on the error output, so a row can leave out the
    // surrounding words. It is a std::string because some rows build it from a path in the scratch
    // folder.
    struct Case {
        const char* name;
        std::string command;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // The folders no/such don't exist in the scratch folder, so opening this path for writing
    // fails whatever the picture's format.
    const std::string missing = file("no/such/folder.png");
    // Mistakes in the options end with 2, run-time errors with their own code: 5 for a folder in
    // the file's place, 200 for the division by zero. A missing folder has code 2 as well, so
    // there the message tells the two apart. --until has two lower limits: CSV refuses negative
    // values, a picture refuses zero too. An interval of 1e-9 up to 100 s would make 1e11 rows,
    // far over the limit of 10000000.
    const Case cases[] = {
        {"no speed", "swing", {"--format", "json"}, 2, "swing: --vs SPEED is required"},
        {"speed no number", "swing", {"--vs", "fast", "--format", "json"}, 2, "--vs: 'fast'"},
        {"interval zero",
         "swing",
         {"--vs", "300", "--format", "csv", "--interval", "0"},
         2,
         "--interval: '0' is not above zero"},
        {"until negative",
         "swing",
         {"--vs", "300", "--format", "csv", "--until", "-1"},
         2,
         "--until: '-1' is negative"},
        {"until without csv",
         "swing",
         {"--vs", "300", "--until", "1"},
         2,
         "--until: only with --format csv or a report picture"},
        {"interval with a picture",
         "swing",
         {"--vs", "300", "--interval", "0.1", "--svg", file("a.svg")},
         2,
         "--interval: only with --format csv"},
        {"until zero for a picture",
         "swing",
         {"--vs", "300", "--until", "0", "--svg", file("a.svg")},
         2,
         "--until: '0' is not above zero"},
        {"style without png",
         "graph",
         {"--vs", "300", "--style", "report", "--svg", file("a.svg")},
         2,
         "--style: only with --png"},
        {"style unknown",
         "graph",
         {"--vs", "300", "--png", file("a.png"), "--style", "fancy"},
         2,
         "--style: 'fancy' is neither dialogue nor report"},
        {"scale in the report look",
         "graph",
         {"--vs", "300", "--png", file("a.png"), "--style", "report", "--scale", "2"},
         2,
         "--scale: only with the dialogue's look"},
        {"width without a report picture",
         "graph",
         {"--vs", "300", "--png", file("a.png"), "--width", "800"},
         2,
         "--width and --height: only with --svg, --pdf or --png --style report"},
        {"width too small",
         "graph",
         {"--vs", "300", "--svg", file("a.svg"), "--width", "99"},
         2,
         "--width: '99' is not a whole number from 100 to 6400"},
        {"height too large",
         "swing",
         {"--vs", "300", "--pdf", file("a.pdf"), "--height", "6401"},
         2,
         "--height: '6401' is not a whole number from 100 to 6400"},
        {"height no number",
         "swing",
         {"--vs", "300", "--pdf", file("a.pdf"), "--height", "1e3"},
         2,
         "--height: '1e3'"},
        {"svg in no folder",
         "graph",
         {"--vs", "300", "--svg", missing},
         2,
         "cannot write " + missing + ": No such file or directory (run-time error 2)"},
        {"pdf onto a folder",
         "swing",
         {"--vs", "300", "--pdf", folder_.string()},
         5,
         "Is a directory (run-time error 5)"},
        {"too many rows",
         "swing",
         {"--vs", "300", "--format", "csv", "--interval", "1e-9", "--until", "100"},
         2,
         "more than 10000000 rows"},
        {"scale zero",
         "graph",
         {"--vs", "300", "--png", file("a.png"), "--scale", "0"},
         2,
         "--scale: '0' is not a whole number from 1 to 10"},
        {"scale half",
         "swing",
         {"--vs", "300", "--png", file("a.png"), "--scale", "1.5"},
         2,
         "--scale: '1.5'"},
        {"scale without png",
         "graph",
         {"--vs", "300", "--scale", "2"},
         2,
         "--scale: only with --png"},
        {"no folder",
         "graph",
         {"--vs", "300", "--png", missing},
         2,
         "cannot write " + missing + ": No such file or directory (run-time error 2)"},
        {"folder as file",
         "swing",
         {"--vs", "300", "--png", folder_.string()},
         5,
         "Is a directory (run-time error 5)"},
        {"no length",
         "swing",
         {"--vs", "300", "--l", "0", "--format", "json"},
         200,
         "kyvadlo: a division by zero: the parameters allow no pendulum (l = 0, ms + mk = 0, "
         "or ms = 0) (run-time error 200)"},
        {"no length, graph",
         "graph",
         {"--vs", "300", "--l", "0", "--png", file("b.png")},
         200,
         "kyvadlo: a division by zero: the parameters allow no pendulum"},
    };
    for (const Case& c : cases) {
        // Names the table row in every failure message of this pass, as all rows share the same
        // checks.
        SCOPED_TRACE(c.name);
        const Outcome run = runWith(c.command, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A refused run must leave standard output empty, so a caller that redirects it never gets
        // half a table.
        EXPECT_EQ(run.out, "");
    }
    // These are the names the table's rows use for files in the scratch folder. None may exist
    // after all the rows, so a mistake has to be found before the picture's file is made.
    for (const char* name : {"a.png", "b.png", "a.svg", "a.pdf"}) {
        EXPECT_FALSE(fs::exists(file(name))) << name;
    }
}

// A run-time error is worded by its code alone, whichever command meets it:
// the picture commands say what the deflection command says.
TEST_F(PictureCommands, TheSameCodeInTheSameWordsAsTheDeflection) {
    // parameters replaces typical options by way of runWith, and code is both the run-time error
    // and the exit status expected.
    struct Case {
        std::vector<std::string> parameters;
        int code;
    };
    const Case cases[] = {
        {{"--l", "0"}, 200},
        {{"--r", "100"}, 205},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.parameters;
        args.insert(args.end(), {"--vs", "300"});
        // The deflection command runs first because its error text is the reference for the other
        // two.
        const Outcome deflection = runWith("deflection", args);
        EXPECT_EQ(deflection.status, c.code);
        std::vector<std::string> graphArgs = args;
        graphArgs.insert(graphArgs.end(), {"--png", file("c.png")});
        const Outcome graph = runWith("graph", graphArgs);
        EXPECT_EQ(graph.status, c.code);
        // The whole error output is compared, not a part of it, so the text can't name the command
        // that met the error.
        EXPECT_EQ(graph.err, deflection.err);
        std::vector<std::string> swingArgs = args;
        swingArgs.insert(swingArgs.end(), {"--format", "json"});
        const Outcome swing = runWith("swing", swingArgs);
        EXPECT_EQ(swing.status, c.code);
        EXPECT_EQ(swing.err, deflection.err);
    }
}

// A PNG file's size from its header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // The bytes go through unsigned char because a plain char from 0x80 up may be negative, and
    // its sign bits would spoil the combined number. at() throws on a file too short to hold the
    // header.
    const auto at = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(bytes.at(i)));
    };
    // Behind the 8 signature bytes and the first chunk's 4 length and 4 type bytes come width and
    // height, each four bytes with the highest first. A width of 1600 is stored as 0, 0, 6, 64,
    // which gives 6 * 256 + 64.
    return {at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19),
            at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23)};
}

TEST_F(PictureCommands, ReportPicturesInEachFormatShowTheCrossingTheDialoguesGraphMisses) {
    // The dialogue's graph of l = 2 shows only its axes.
    const Outcome run =
        runWith("graph", {"--l", "2", "--vs", "300", "--svg", file("g.svg"), "--pdf", file("g.pdf"),
                          "--png", file("g.png"), "--style", "report"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string svg = testing::readWholeFile(file("g.svg"));
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the marker.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The default size is 480 by 300 points here and 1600 by 1000 pixels for the PNG below, both
    // in the proportion 8 to 5.
    EXPECT_NE(svg.find("width=\"480pt\" height=\"300pt\""), std::string::npos);
    // The root, as the drag search finds it for these parameters.
    EXPECT_NE(svg.find(">\u03c6 = 39.091\u00b0</text>"), std::string::npos) << svg.substr(0, 500);
    EXPECT_NE(svg.find("data-series=\"k3\u00b7e^(\u22122b\u03c6)\""), std::string::npos);
    EXPECT_EQ(testing::readWholeFile(file("g.pdf")).rfind("%PDF-", 0), 0u);
    const std::string png = testing::readWholeFile(file("g.png"));
    // The first byte of a PNG signature is not a letter, so the name starts at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(pngSize(png), (std::pair{1600, 1000}));
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

TEST_F(PictureCommands, ReportPicturesTakeTheSizeAskedAndKeepTheProportionOfOneSide) {
    // One side alone sets the other by the proportion 8 to 5: width 800 gives 800 * 5 / 8 = 500,
    // and height 400 gives 400 * 8 / 5 = 640. With both given, the proportion is dropped, as in
    // 500 by 500. The last row uses 6400, the largest width accepted.
    const struct {
        std::vector<std::string> size;
        std::pair<int, int> png;
        const char* svg;
    } cases[] = {
        {{"--width", "800"}, {800, 500}, "width=\"800pt\" height=\"500pt\""},
        {{"--height", "400"}, {640, 400}, "width=\"640pt\" height=\"400pt\""},
        {{"--width", "500", "--height", "500"}, {500, 500}, "width=\"500pt\" height=\"500pt\""},
        {{"--width", "6400"}, {6400, 4000}, "width=\"6400pt\" height=\"4000pt\""},
    };
    // Each pass writes to the same two names, so a run must also replace the pictures left by the
    // one before.
    for (const auto& c : cases) {
        std::vector<std::string> args{"--vs",    "300",    "--png", file("s.png"),
                                      "--style", "report", "--svg", file("s.svg")};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const Outcome run = runWith("swing", args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The same --width counts as pixels in the PNG and as points in the SVG.
        EXPECT_EQ(pngSize(testing::readWholeFile(file("s.png"))), c.png);
        EXPECT_NE(testing::readWholeFile(file("s.svg")).find(c.svg), std::string::npos) << c.svg;
    }
}

TEST_F(PictureCommands, SwingReportPictureRunsUntilTheTimeAskedAndKeepsTheDialoguesPng) {
    const Outcome run = runWith(
        "swing", {"--vs", "300", "--until", "5", "--svg", file("s.svg"), "--png", file("s.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = testing::readWholeFile(file("s.svg"));
    EXPECT_NE(svg.find(">t [s]</text>"), std::string::npos);
    // The time axis has to reach the 5 s asked for, well past the largest deflection at about 0.53
    // s.
    EXPECT_NE(svg.find(">5.0</text>"), std::string::npos);
    EXPECT_NE(svg.find(">56.611\u00b0</text>"), std::string::npos);
    // --png without --style stays the dialogue's plot.
    const auto image = testing::decodePngToIndices(testing::readWholeFile(file("s.png")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    // The reference is drawn without any time, so the test also shows that --until changes the SVG
    // and leaves the dialogue's PNG alone.
    const Framebuffer plot = drawSwingPlot(typicalParameters, 300);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // No --scale was given, so image and plot compare pixel by pixel, without the halving
            // used for the scaled picture.
            wrong += image->at(x, y) != plot.at(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PictureCommands, TableAndSpeedDrawTheirPicturesInPlaceOfTheNumbersUnlessAskedForBoth) {
    // The range reaches 700, a speed that goes over the top with the typical parameters, so the
    // picture must carry that label.
    const Outcome table = runWith("table", {"--vs", "500:700:50", "--svg", file("t.svg")});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, "");
    const std::string svg = testing::readWholeFile(file("t.svg"));
    EXPECT_NE(svg.find(">over the top</text>"), std::string::npos);
    EXPECT_NE(svg.find(">correction [%]</text>"), std::string::npos);

    // Naming a --format beside the picture brings the numbers back. The table's PNG has the report
    // size of 1600 by 1000 without --style, unlike those of graph and swing.
    const Outcome both =
        runWith("table", {"--vs", "500:700:50", "--png", file("t.png"), "--format", "csv"});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out.rfind("vs,deflection_without_drag_deg", 0), 0u) << both.out;
    EXPECT_EQ(pngSize(testing::readWholeFile(file("t.png"))), (std::pair{1600, 1000}));

    // The angles are given out of order on purpose of the case: 56.7 comes before 56.6.
    const Outcome speed =
        runWith("speed", {"--angle", "56.5", "--angle", "56.7", "--angle", "56.6", "--u-angle",
                          "0.1", "--pdf", file("s.pdf"), "--width", "300"});
    ASSERT_EQ(speed.status, 0) << speed.err;
    EXPECT_EQ(speed.out, "");
    const std::string pdf = testing::readWholeFile(file("s.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // A width of 300 gives a height of 300 * 5 / 8 = 187.5, which the page size shows as 188.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 188 ]"), std::string::npos);

    // Without a picture option the width has nothing to apply to, so the command refuses it
    // instead of ignoring it.
    const Outcome mistake = runWith("speed", {"--angle", "56.5", "--width", "300"});
    EXPECT_EQ(mistake.status, 2);
    EXPECT_NE(mistake.err.find("--width and --height: only with"), std::string::npos);
}

TEST_F(PictureCommands, AFailedPictureLeavesTheOldFileAsItWas) {
    {
        // The inner block closes the stream, so "old" is on disk before any command runs.
        std::ofstream old(file("keep.svg"));
        old << "old";
    }
    // A folder with the picture's own name makes the write fail even though the parent folder is
    // writable.
    fs::create_directory(file("in the way.pdf"));
    const Outcome run = runWith("graph", {"--vs", "300", "--pdf", file("in the way.pdf")});
    EXPECT_EQ(run.status, 5) << run.err;
    EXPECT_TRUE(fs::is_directory(file("in the way.pdf")));
    // keep.svg is a file, so a path that treats it as a folder can't be opened. Only a nonzero
    // status is required here.
    const Outcome missing = runWith("graph", {"--vs", "300", "--svg", file("keep.svg/x.svg")});
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(testing::readWholeFile(file("keep.svg")), "old");
    // Just keep.svg and the folder may remain; a temporary file left by a failed write would make
    // a third entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace kyvadlo
