// The fit command: a tracked file in, the fitted bullet speed out in each
// format, the picture to a file, and each refusal naming its cause.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "printer/FitResults.h"
#include "real/RunTimeError.h"
#include "tests/support/CommandLineRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

using testing::CommandLineRun;

// The test's own words go between the command's name and the typical parameters, so a case spells
// out only what it is about. args is taken by value, and the inserts change this copy alone.
CommandLineRun fit(std::vector<std::string> args) {
    args.insert(args.begin(), "fit");
    args.insert(args.end(), typicalOptions.begin(), typicalOptions.end());
    return testing::runCommandLineHere(args);
}

// The number after "key": in a json text.
double jsonNumber(const std::string& json, const std::string& key) {
    // The closing quote, the colon and the blank belong to the pattern, so "vs" is not found in
    // "vs_uncertainty". The first match counts.
    const std::size_t at = json.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key << " in " << json;
    // The pattern is four characters longer than the key: for vs it is 6, and the number starts at
    // at + 6. strtod reads null as 0. A missing key has already failed the test, and 0.0 keeps the
    // reading inside the text.
    return at == std::string::npos ? 0.0 : std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

class FitCommand : public testing::ScratchFolderTest {
protected:
    std::string data(const std::string& name, const std::string& bytes) const {
        put(name, bytes);
        return file(name);
    }
    // The bullet flies at 300 m/s and hits at 0.1234 s, which is 3.7 frame times at 30 fps and
    // 29.6 at 240, so the impact falls between frames and has to be fitted. b is the drag the
    // swing is made with, and noise stays zero unless a test asks for scatter.
    std::vector<AnglePoint> film(double fps, double b, double noise = 0.0) const {
        return filmSwing(typicalParameters, 300, {fps, 0.1234, 2.5, b, noise, 7});
    }
};

TEST_F(FitCommand, ANoiseFreeFilmGivesBackItsSpeedAndDrag) {
    const double model = modelDragOf(typicalParameters);
    for (const double fps : {30.0, 240.0}) {
        SCOPED_TRACE(::testing::Message() << fps << " fps");
        const std::string plain =
            data("plain.csv", trackedPositionsCsv(film(fps, model), 1.0, 0.0, 0.0));
        const CommandLineRun run = fit({"--data", plain, "--format", "json"});
        ASSERT_EQ(run.status, 0) << run.err;
        // The ratio makes the tolerance relative: 1e-6 of 300 allows 0.0003 m/s. The time below is
        // held to an absolute 1e-6 s.
        EXPECT_NEAR(jsonNumber(run.out, "vs") / 300, 1.0, 1e-6);
        EXPECT_NEAR(jsonNumber(run.out, "impact_time_s"), 0.1234, 1e-6);

        // This swing is made with 1.6 times the model's drag, so a fit that kept the model's value
        // would miss it: --fit-drag has to find the factor itself.
        const std::string dragged = data("drag.csv", trackedAnglesCsv(film(fps, 1.6 * model)));
        const CommandLineRun withDrag = fit({"--data", dragged, "--fit-drag", "--format", "json"});
        ASSERT_EQ(withDrag.status, 0) << withDrag.err;
        EXPECT_NEAR(jsonNumber(withDrag.out, "vs") / 300, 1.0, 1e-6);
        EXPECT_NEAR(jsonNumber(withDrag.out, "b_fitted") / (1.6 * model), 1.0, 1e-4);
        // Exact equality: b_model must be printed with enough digits to read back as the same
        // double, and must stay the model's value although another drag was fitted.
        EXPECT_EQ(jsonNumber(withDrag.out, "b_model"), model);
    }
}

TEST_F(FitCommand, TheJsonHasItsKeysAndTheTextItsResultLines) {
    const std::string file =
        data("swing.csv", trackedAnglesCsv(film(30, modelDragOf(typicalParameters), 0.2)));
    const CommandLineRun json = fit({"--data", file, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // Each search starts where the last key was found, so the keys must come in this order as well
    // as be there. b_fitted and b_uncertainty are null because --fit-drag is not given.
    std::size_t at = 0;
    for (const char* key : {"\"vs\"",
                            "\"vs_uncertainty\"",
                            "\"result\"",
                            "\"value\"",
                            "\"uncertainty\"",
                            "\"relative_percent\"",
                            "\"coverage_factor\"",
                            "\"expanded_uncertainty\"",
                            "\"text\"",
                            "\"angular_speed_rad_s\"",
                            "\"impact_time_s\"",
                            "\"drag\"",
                            "\"b_model\"",
                            "\"b_fitted\": null",
                            "\"b_uncertainty\": null",
                            "\"residual_rms_deg\"",
                            "\"points\"",
                            "\"largest_deflection_deg\"",
                            "\"fitted_curve\"",
                            "\"dialogue\""}) {
        const std::size_t found = json.out.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in " << json.out;
        at = found;
    }
    // What the fit leaves over is the noise put in: 0.2 degrees, accepted from 0.12 to 0.28.
    EXPECT_NEAR(jsonNumber(json.out, "residual_rms_deg"), 0.2, 0.08);

    const CommandLineRun text = fit({"--data", file});
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* line :
         {"Rychlost strely vs=", "vs = (", ") m/s\n", "(k = 2)\n", "Uhlova rychlost po narazu vu0=",
          "Cas narazu t0=", "Koeficient odporu modelu b=", "RMS odchylek (stupne)=", "Pocet bodu=",
          "Nejvetsi vychylka prolozene krivky f=", "Nejvetsi vychylka podle dialogu f="}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
    }
    // The parameters' uncertainties add their own share.
    const CommandLineRun shares = fit({"--data", file, "--u-l", "0.002", "--u-ms", "1e-5"});
    ASSERT_EQ(shares.status, 0) << shares.err;
    EXPECT_NE(shares.out.find("  z parametru u="), std::string::npos) << shares.out;
}

TEST_F(FitCommand, ThePagesJsonFromTheBytesIsTheCommands) {
    const std::string bytes = trackedAnglesCsv(film(30, modelDragOf(typicalParameters), 0.2));
    // Makes a reader over a text: each call copies the next bytes into the caller's buffer and
    // returns how many. The inner lambda owns its copy of the text and its place in it, hence
    // mutable, so each reader starts from the beginning.
    const auto fromBytes = [](const std::string& text) {
        return [text, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
            // No more than is left: 10 bytes read through a buffer of 4 come as 4, 4, 2 and then
            // 0.
            const std::size_t n = std::min(size, text.size() - at);
            std::copy_n(text.data() + at, n, buffer);
            at += n;
            return n;
        };
    };
    // The request has to say what the options below say, fitDrag for --fit-drag and l for --u-l,
    // or the two texts would differ.
    FitRequest request;
    request.parameters = typicalParameters;
    request.fit.fitDrag = true;
    request.uncertainties.l = 0.001;
    const CommandLineRun run = fit(
        {"--data", data("swing.csv", bytes), "--fit-drag", "--u-l", "0.001", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fitJson(fromBytes(bytes), request), run.out);

    auto repeated = film(30, modelDragOf(typicalParameters));
    repeated[10].t = repeated[9].t;
    EXPECT_EQ(fitJson(fromBytes(trackedAnglesCsv(repeated)), request),
              "{\"problem\": \"time_not_increasing\", \"line\": 12, \"column\": null, "
              "\"field\": null}\n");
    EXPECT_EQ(fitJson(fromBytes("t,angle\n0,x\n"), request),
              "{\"problem\": \"not_a_number\", \"line\": 2, \"column\": 2, \"field\": "
              "\"x\"}\n");
}

TEST_F(FitCommand, TheCsvHasARowForEveryPointRead) {
    const auto points = film(30, modelDragOf(typicalParameters), 0.2);
    // The separator is the spreadsheet's, for the file read and the one
    // written.
    std::string semicolons = trackedAnglesCsv(points);
    // The numbers have decimal points, so the commas replaced here are separators alone.
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    const std::string file = data("swing.csv", semicolons);
    const CommandLineRun csv = fit({"--data", file, "--format", "csv", "--separator", ";"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "line;t_s;theta_deg;fitted_deg;residual_deg;in_fit");
    std::size_t rows = 0;
    std::size_t fitted = 0;
    // at starts behind the header's newline and steps from row to row. The walk needs a newline
    // after the last row too: then at equals the size and the loop ends, while a failed find would
    // give npos + 1 = 0 and start over.
    for (std::size_t at = csv.out.find('\n') + 1; at < csv.out.size();
         at = csv.out.find('\n', at) + 1) {
        ++rows;
        // in_fit is the last column, so a row used in the fit has true right before its newline.
        fitted += csv.out.compare(csv.out.find('\n', at) - 4, 4, "true") == 0 ? 1 : 0;
    }
    EXPECT_EQ(rows, points.size());
    EXPECT_GT(fitted, 25u);
    EXPECT_LT(fitted, rows);
}

TEST_F(FitCommand, ADecimalCommaFileFitsAsItsPointTwin) {
    const auto points = film(30, modelDragOf(typicalParameters), 0.2);
    std::string comma = trackedAnglesCsv(points, 10);
    std::string point = comma;
    for (char& c : comma) {
        // One pass with the comma tested first: 0.1,2.5 becomes 0,1;2,5. Points turned to commas
        // before the separators were changed would become semicolons too.
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    }
    const CommandLineRun a = fit({"--data", data("point.csv", point)});
    const CommandLineRun b = fit({"--data", data("comma.csv", comma)});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
}

TEST_F(FitCommand, ThePictureGoesToItsFile) {
    const std::string file =
        data("swing.csv", trackedAnglesCsv(film(30, modelDragOf(typicalParameters), 0.2)));
    const std::string svg = (folder_ / "fit.svg").string();
    const CommandLineRun run = fit({"--data", file, "--svg", svg});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(svg, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find("<svg"), std::string::npos);
    EXPECT_NE(bytes.find("fitted swing"), std::string::npos);
    EXPECT_NE(run.out.find("vs = ("), std::string::npos) << "the results still written";
}

TEST_F(FitCommand, EachRefusalNamesItsCauseAndWritesNoResult) {
    const auto points = film(30, modelDragOf(typicalParameters));
    auto repeated = points;
    repeated[10].t = repeated[9].t;
    std::string square = "t,angle\n";
    // Four seconds at 30 points a second, swapping between 30 and -30 degrees every ten points: i
    // / 10 is a whole division, so 0 to 9 give 30 and 10 to 19 give -30. There are plenty of
    // points, and the refusal comes from the shape alone.
    for (int i = 0; i < 120; ++i) {
        square += std::to_string(i / 30.0) + "," + ((i / 10) % 2 == 0 ? "30" : "-30") + "\n";
    }
    const std::string good = data("good.csv", trackedAnglesCsv(points));
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string words;
    };
    // The files are written while this table is built, before the first case runs.
    const std::vector<Case> cases{
        {"no such file", {"--data", file("missing.csv")}, errc::fileNotFound, "does not exist"},
        {"a field no number",
         {"--data", data("bad.csv", "ball\nt,x,y\n0,0,-1\n0.1,0.5,oops\n")},
         2,
         "line 4, column 3: 'oops' is not a number"},
        {"a time repeated",
         {"--data", data("repeated.csv", trackedAnglesCsv(repeated))},
         2,
         "line 12: the time is not later than on the line before"},
        {"too few points",
         {"--data", data("few.csv", "t,angle\n0,0\n0.1,5\n0.2,9\n")},
         2,
         "fewer than 8 points"},
        {"a swing cut short", {"--data", good, "--to", "0.4"}, 2, "too short a swing"},
        {"a pivot too far",
         {"--data", data("far.csv", trackedPositionsCsv(points, 1.0, 0.0, 0.0)), "--pivot-x", "0.5",
          "--pivot-y", "0"},
         2,
         "from the pivot, farther than"},
        {"no names", {"--data", data("bare.csv", "0,0\n0.1,3\n")}, 2, "--columns t,x,y"},
        {"roles unknown",
         {"--data", good, "--columns", "t,speed"},
         2,
         "--columns: 'speed' is none of"},
        {"a pivot by half", {"--data", good, "--pivot-x", "0.5"}, 2, "go together"},
        {"a range backwards", {"--data", good, "--from", "1", "--to", "0.5"}, 2, "--from"},
        {"no swing of this pendulum",
         {"--data", data("square.csv", square)},
         errc::invalidFloatingPointOperation,
         "no swing of this pendulum follows the points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLineRun run = fit(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing that looks like a result";
    }
}

}  // namespace
}  // namespace kyvadlo
