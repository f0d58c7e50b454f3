// The three commands through the command line: the values against the
// dialogue's worked examples, the statistics against closed forms, every
// format, every error path, and the full-precision output read back.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/TableReport.h"
#include "cli/CommandLine.h"
#include "physics/BulletSpeed.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "tests/support/CommandLineRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"
#include "text/NumberText.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::CommandLineRun;

// Language defaults to English, which governs the error messages. The result labels compared in
// these tests are Czech even so, such as "Vychylka f=", because the text output keeps the
// dialogue's wording.
Outcome run(const std::vector<std::string>& args, Language language = Language::english) {
    return testing::runCommandLineHere(args, language);
}

// The newline is dropped, and one at the very end adds no extra entry, while empty lines inside
// the text stay as "". So "a\n\nb\n" gives the three entries "a", "" and "b", and tests may index
// lines with the blank ones counted.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Empty fields are kept, so "a,,b" gives three fields and an empty line gives one empty field.
// Quotes have no meaning here: a separator inside a quoted field would split it.
std::vector<std::string> splitFields(const std::string& line, char separator = ',') {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        // For the last field find returns npos, and npos - start is a count past the end, which
        // substr cuts down to the rest of the line. That is why the field can be stored before the
        // test for npos.
        fields.push_back(line.substr(start, at - start));
        if (at == std::string::npos) {
            return fields;
        }
        start = at + 1;
    }
}

// Reads a double with from_chars, which does not depend on the locale, and demands that the whole
// text be used. "12x" records a test failure and still returns 12; text with no number at its
// start records one and returns 0, so the caller goes on either way.
double number(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "'" << text << "'";
    return v;
}

// The rows of a CSV output by the names of its header.
std::vector<std::map<std::string, std::string>> csvRecords(const std::string& text,
                                                           char separator = ',') {
    const std::vector<std::string> lines = splitLines(text);
    std::vector<std::map<std::string, std::string>> records;
    if (lines.empty()) {
        return records;
    }
    const std::vector<std::string> header = splitFields(lines[0], separator);
    // A blank line would count as a record of one empty field, so output made of two tables has to
    // be cut at the blank line before it is passed in.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = splitFields(lines[i], separator);
        // A wrong field count is reported without stopping. The loop below is bounded by both
        // sizes, so a short line merely lacks its last columns, and looking one of them up with
        // at() then throws.
        EXPECT_EQ(fields.size(), header.size()) << lines[i];
        std::map<std::string, std::string> record;
        for (std::size_t j = 0; j < header.size() && j < fields.size(); ++j) {
            record[header[j]] = fields[j];
        }
        records.push_back(record);
    }
    return records;
}

// Appends the four pendulum options behind the command's own arguments, so args must already begin
// with the command's name. The vector is taken by value, which leaves the caller's table of cases
// as it was.
std::vector<std::string> withParameters(const PendulumParameters& p,
                                        std::vector<std::string> args) {
    for (const auto& [name, value] : {std::pair{"--ms", p.ms}, std::pair{"--mk", p.mk},
                                      std::pair{"--r", p.r}, std::pair{"--l", p.l}}) {
        args.push_back(name);
        // The shortest text that reads back to the same double keeps the parameter the program
        // gets equal to the one in the test. The exact comparisons in CsvReadsBackToTheSameDoubles
        // depend on it.
        args.push_back(shortestText(value.value()));
    }
    return args;
}

// The typical data, under the short name the tables below use.
const PendulumParameters& typical = typicalParameters;
// The order is ms, mk, r, l, as in the other parameter sets. This ball has 400 times the mass of
// its bullet.
const PendulumParameters heavy{0.005, 2.0, 0.1, 1.5};
// A light, wide ball on a short suspension: its b is 0.28229 against 0.00243 for the typical data,
// so the two deflections differ by about 7 degrees and a mistake in the drag part shows clearly.
const PendulumParameters strongDrag{0.05, 0.2, 0.3, 0.8};
// A small radius makes drag almost vanish, with b=0.00010, which allows a speed just short of the
// top to be tried.
const PendulumParameters thinBall{0.01, 1.0, 0.01, 1.0};

// --- deflection

struct DeflectionExample {
    const char* name;
    PendulumParameters p;
    // Kept as text because it goes onto the command line as written; the CSV test turns it into a
    // number itself.
    const char* vs;
    std::vector<std::string> withoutDrag;  // x, y, degrees as the dialogue prints them
    // In the order k1, k2, k3, b, which is also the order of the printed lines.
    std::vector<std::string> k1k2k3b;
    std::vector<std::string> withDrag;
};

// The dialogue's worked examples (tests/physics, tests/e2e).
const DeflectionExample deflectionExamples[] = {
    {"typical",
     typical,
     "300",
     {"0.83495", "0.44968", "56.61083"},
     {"0.09520", "19.61954", "-10.79687", "0.00243"},
     {"0.83402", "0.44827", "56.51410"}},
    {"heavy",
     heavy,
     "400",
     {"0.38674", "0.05071", "14.94133"},
     {"0.19179", "13.07719", "-12.63496", "0.00733"},
     {"0.38626", "0.05059", "14.92223"}},
    {"strong drag",
     strongDrag,
     "12",
     {"0.61930", "0.29358", "50.72616"},
     {"10.49960", "18.59712", "-9.59712", "0.28229"},
     {"0.55106", "0.22006", "43.53706"}},
    {"beyond 90 degrees",
     typical,
     "548",
     {"0.86577", "1.50044", "120.02928"},
     {"0.09520", "19.61954", "9.81914", "0.00243"},
     {"0.87104", "1.49122", "119.42048"}},
    {"near the top",
     thinBall,
     "632",
     {"0.09278", "1.99569", "174.67660"},
     {"0.00381", "19.62000", "19.53538", "0.00010"},
     {"0.09908", "1.99508", "174.31409"}},
    {"negative speed",
     typical,
     "-300",
     {"0.83495", "0.44968", "56.61083"},
     {"0.09520", "19.61954", "-10.79687", "0.00243"},
     {"0.83402", "0.44827", "56.51410"}},
};

// Compares the dialogue part line by line and leaves the values of the energy lines to the next
// test. The printed equation takes f in radians: for the typical shot f=56.51410 degrees is
// 0.98636, and both sides come to about -10.7453. The row for -300 expects the results of 300, so
// the sign of the speed must not reach the output.
TEST(DeflectionCommand, TextIsTheDialoguesLinesForTheWorkedExamples) {
    for (const DeflectionExample& e : deflectionExamples) {
        SCOPED_TRACE(e.name);
        const Outcome o = run(withParameters(e.p, {"deflection", "--vs", e.vs}));
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<std::string> expected = {
            "Bez odporu vzduchu:",
            "Souradnice x=" + e.withoutDrag[0],
            "Souradnice y=" + e.withoutDrag[1],
            "Vychylka f=" + e.withoutDrag[2],
            "",
            "k1=" + e.k1k2k3b[0],
            "k2=" + e.k1k2k3b[1],
            "k3=" + e.k1k2k3b[2],
            "b=" + e.k1k2k3b[3],
            "",
            "k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)",
            "",
            "S odporem vzduchu:",
            "Souradnice x=" + e.withDrag[0],
            "Souradnice y=" + e.withDrag[1],
            "Vychylka f=" + e.withDrag[2],
            "",
        };
        const std::vector<std::string> lines = splitLines(o.out);
        // The 17 expected lines are followed by six of the energy ledger, 23 together. This has to
        // be a fatal check, since the next statement steps an iterator 17 lines into the output.
        ASSERT_EQ(lines.size(), expected.size() + 6);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()),
                  expected);
    }
}

// Follows the energy from the bullet through the impact to the highest point, first from the
// full-precision CSV and then from the rounded text, so that both forms are tied to the same
// closed forms.
TEST(DeflectionCommand, EnergyLedgerOfTheTypicalShot) {
    const Outcome o =
        run(withParameters(typical, {"deflection", "--vs", "300", "--format", "csv"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto records = csvRecords(o.out);
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    // 0.01 kg at 300 m/s: 450 J; the impact keeps ms/(ms+mk) = 1/101 of it.
    EXPECT_DOUBLE_EQ(number(r.at("bullet_j")), 450.0);
    EXPECT_DOUBLE_EQ(number(r.at("kept_fraction")), 1.0 / 101.0);
    EXPECT_DOUBLE_EQ(number(r.at("after_collision_j")), 450.0 / 101.0);
    // Without drag all of it is the height's energy; with drag the rest went to the air.
    EXPECT_NEAR(number(r.at("top_without_drag_j")), 450.0 / 101.0, 1e-12);
    // The height's energy is (ms+mk)*g*y with ms+mk = 1.01 and g = 9.81. With y=0.448268 it is
    // about 4.44149 J, which leaves 4.45545 - 4.44149 = 0.01396 J for the drag.
    const double topWithDrag = 1.01 * 9.81 * number(r.at("with_drag_y"));
    EXPECT_NEAR(number(r.at("top_with_drag_j")), topWithDrag, 1e-12);
    EXPECT_NEAR(number(r.at("lost_to_drag_j")), 450.0 / 101.0 - topWithDrag, 1e-12);
    EXPECT_GT(number(r.at("lost_to_drag_j")), 0.0);

    // The same shot as text, where the ledger must be the last six lines, rounded to five
    // decimals.
    const std::vector<std::string> text =
        splitLines(run(withParameters(typical, {"deflection", "--vs", "300"})).out);
    EXPECT_EQ(std::vector<std::string>(text.end() - 6, text.end()),
              (std::vector<std::string>{"Energie strely E=450.00000", "Energie po srazce E=4.45545",
                                        "Zachovany podil energie=0.00990",
                                        "Energie ve vychylce bez odporu E=4.45545",
                                        "Energie ve vychylce s odporem E=4.44149",
                                        "Energie ztracena odporem vzduchu E=0.01396"}));
}

// The full-precision values are the very doubles the dialogue's functions give.
TEST(DeflectionCommand, CsvReadsBackToTheSameDoubles) {
    for (const DeflectionExample& e : deflectionExamples) {
        SCOPED_TRACE(e.name);
        // The semicolon also puts --separator to the test: if the output ignored it, the header
        // would not split and the lookups by name would fail.
        const Outcome o = run(withParameters(
            e.p, {"deflection", "--vs", e.vs, "--format", "csv", "--separator", ";"}));
        ASSERT_EQ(o.status, 0) << o.err;
        const auto records = csvRecords(o.out, ';');
        ASSERT_EQ(records.size(), 1u);
        const auto& r = records[0];
        const Real vs = Real::checked(number(e.vs));
        BalanceCoefficients k;
        // The drag coefficient has to come first, because computeBalanceCoefficients takes it as
        // an argument. Its result then replaces the whole of k, b included.
        k.b = computeDragCoefficient(e.p);
        const BallPosition without =
            ballPositionAt(angleFromCosine(deflectionCosine(e.p, vs)), e.p.l);
        k = computeBalanceCoefficients(e.p, vs, k.b);
        // With drag the angle comes from solving the balance equation for the coefficients in k,
        // whereas the drag-free angle above comes straight from a cosine. Both go through
        // ballPositionAt, so x, y and degrees are derived alike.
        const BallPosition with = ballPositionAt(findDragDeflection(k).fi, e.p.l);
        const std::map<std::string, Real> expected = {
            {"ms", e.p.ms},
            {"mk", e.p.mk},
            {"r", e.p.r},
            {"l", e.p.l},
            {"vs", vs},
            {"without_drag_x", without.x},
            {"without_drag_y", without.y},
            {"without_drag_deflection_deg", without.degrees},
            {"with_drag_x", with.x},
            {"with_drag_y", with.y},
            {"with_drag_deflection_deg", with.degrees},
            {"k1", k.k1},
            {"k2", k.k2},
            {"k3", k.k3},
            {"b", k.b},
        };
        for (const auto& [name, value] : expected) {
            // Compared without a tolerance: the CSV must carry enough digits to restore the same
            // double, and the command must compute it by the same steps as the calls above.
            EXPECT_EQ(number(r.at(name)), value.value()) << name;
        }
        // There are 15 names in the map and six energy columns, so a record has 21 entries. A
        // column added to the output fails here until it is listed.
        EXPECT_EQ(r.size(), expected.size() + 6) << "and the six of the energy";
    }
}

// The whole document is compared, which fixes the key order, the indentation and the number
// format. A whole value is written without a decimal point, as in "mk": 1, and the others with as
// many digits as they need to read back.
TEST(DeflectionCommand, JsonOfTheTypicalShot) {
    const Outcome o =
        run(withParameters(typical, {"deflection", "--vs", "300", "--format", "json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "{\n"
              "  \"parameters\": {\"ms\": 0.01, \"mk\": 1, \"r\": 0.05, \"l\": 1},\n"
              "  \"vs\": 300,\n"
              "  \"without_drag\": {\n"
              "    \"x\": 0.8349519095728921,\n"
              "    \"y\": 0.4496770868839086,\n"
              "    \"deflection_deg\": 56.610831022176164\n"
              "  },\n"
              "  \"with_drag\": {\n"
              "    \"x\": 0.8340216520222217,\n"
              "    \"y\": 0.44826828624944515,\n"
              "    \"deflection_deg\": 56.51410293346793\n"
              "  },\n"
              "  \"coefficients\": {\n"
              "    \"k1\": 0.09520107990429286,\n"
              "    \"k2\": 19.619538049999353,\n"
              "    \"k3\": -10.796873605337066,\n"
              "    \"b\": 0.0024261804651485156\n"
              "  },\n"
              "  \"energy\": {\n"
              "    \"bullet_j\": 450,\n"
              "    \"after_collision_j\": 4.455445544554456,\n"
              "    \"kept_fraction\": 0.009900990099009901,\n"
              "    \"top_without_drag_j\": 4.455445544554456,\n"
              "    \"top_with_drag_j\": 4.441487006988128,\n"
              "    \"lost_to_drag_j\": 0.013958537566328033\n"
              "  }\n"
              "}\n");
}

// --- speed

TEST(SpeedCommand, OneValueGivesTheDialoguesTwoLines) {
    struct Case {
        const char* option;
        const char* value;
        const char* label;
        const char* withoutDrag;
        const char* withDrag;
    };
    // Without drag the speed is ((ms+mk)/ms)*sqrt(19.62*y), here 101*sqrt(19.62*y) with y the
    // height. At 180 degrees y=2 gives 632.68257, the limit the over-the-top cases further down
    // rely on; --x 1 means y=1 and gives 447.37414. The second row turns the typical shot's
    // deflection with drag back into a speed, 299.99998, the lost digits coming from the rounded
    // angle.
    const Case cases[] = {
        {"--angle", "56.61083", "Vychylka f=56.61083", "300.00000", "300.47182"},
        {"--angle", "56.51410", "Vychylka f=56.51410", "299.52968", "299.99998"},
        {"--x", "0.83495", "Souradnice x=0.83495", "299.99903", "300.47085"},
        {"--y", "0.44968", "Souradnice y=0.44968", "300.00097", "300.47280"},
        {"--angle", "180", "Vychylka f=180.00000", "632.68257", "635.10010"},
        {"--angle", "-60", "Vychylka f=-60.00000", "316.34129", "315.81621"},
        {"--y", "1.5", "Souradnice y=1.50000", "547.91918", "549.61819"},
        {"--x", "-0.5", "Souradnice x=-0.50000", "163.75030", "163.61233"},
        {"--x", "1", "Souradnice x=1.00000", "447.37414", "448.46124"},
        {"--angle", "0", "Vychylka f=0.00000", "0.00000", "0.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const Outcome o = run(withParameters(typical, {"speed", c.option, c.value}));
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, std::string(c.label) + "\nRychlost bez odporu vs=" + c.withoutDrag +
                             "\nRychlost s odporem vs=" + c.withDrag + "\n");
    }
}

// The statistics are taken over the speeds computed from the single values, not from one speed at
// the mean angle. The test therefore rebuilds them from the speeds in the output's own rows.
TEST(SpeedCommand, SeriesGivesMeanAndTypeA) {
    const Outcome o = run(withParameters(
        typical, {"speed", "--angle", "56.5; 56.61083; 56.7", "--format", "csv", "--summary"}));
    ASSERT_EQ(o.status, 0) << o.err;
    // A row a value, then an empty line and the summary's table.
    const std::size_t gap = o.out.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << o.out;
    // gap + 1 keeps the newline that ends the last value row, and gap + 2 below skips the blank
    // line, so the summary's own header is the first line of the second table.
    auto records = csvRecords(o.out.substr(0, gap + 1));
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : csvRecords(o.out.substr(gap + 2))) {
        auto row = r;
        // The summary names its rows in a column "statistic" and the values in a column "row".
        // Copying the name across lets one list be checked by the same key.
        row["row"] = row.at("statistic");
        records.push_back(row);
    }
    // Fatal, because records[3] and records[4] are read below.
    ASSERT_GE(records.size(), 5u);  // three values, the mean, u_a, the rounded results
    std::vector<double> without;
    std::vector<double> with;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].at("row"), std::to_string(i + 1));
        without.push_back(number(records[i].at("without_drag")));
        with.push_back(number(records[i].at("with_drag")));
    }
    // The angle rounded to 56.61083 does not give 300 exactly. The full-precision output has to
    // show that, although the text form prints 300.00000.
    EXPECT_EQ(records[1].at("without_drag"), "299.99999503115924");
    // Type A by hand for three values: the sample variance divides by n - 1 = 2, and the
    // uncertainty of the mean is sqrt(s2/3). The mean is handed back through m.
    const auto byHand = [](const std::vector<double>& v, double& m) {
        m = (v[0] + v[1] + v[2]) / 3;
        const double s2 =
            ((v[0] - m) * (v[0] - m) + (v[1] - m) * (v[1] - m) + (v[2] - m) * (v[2] - m)) / 2;
        return std::sqrt(s2 / 3);
    };
    double m = 0;
    const double uA = byHand(without, m);
    EXPECT_EQ(records[3].at("row"), "mean");
    EXPECT_NEAR(number(records[3].at("value")), (56.5 + 56.61083 + 56.7) / 3, 1e-12);
    EXPECT_NEAR(number(records[3].at("without_drag")), m, 1e-9);
    EXPECT_EQ(records[4].at("row"), "u_a");
    // The type A uncertainty belongs to the speeds, so the column of the measured value stays
    // empty in this row.
    EXPECT_EQ(records[4].at("value"), "");
    EXPECT_NEAR(number(records[4].at("without_drag")), uA, 1e-9);
    // This call overwrites m with the mean of the speeds with drag, so the checks of the drag-free
    // mean must stand above it and the last check below it.
    const double uADrag = byHand(with, m);
    EXPECT_NEAR(number(records[4].at("with_drag")), uADrag, 1e-9);
    EXPECT_NEAR(number(records[3].at("with_drag")), m, 1e-9);
}

// Without drag v = ((ms+mk)/ms)*sqrt(19.62*l*(1-cos f)), whose partial
// derivatives have closed forms: the numerical ones must agree.
TEST(SpeedCommand, TypeBWithoutDragAgreesWithTheClosedForm) {
    const double ms = 0.01, mk = 1, l = 1, degrees = 56.61083;
    const double uMs = 0.0001, uMk = 0.005, uL = 0.002, uF = 0.1;
    const double f = degrees / 180 * 3.14159265358979;
    const double root = std::sqrt(19.62 * l * (1 - std::cos(f)));
    const double v = (ms + mk) / ms * root;
    // The true derivative by ms is negative, but the shares are compared as magnitudes, so the
    // sign is left out. Here root is about 2.9703, the derivative about 29703, and with
    // u(ms)=0.0001 the share is about 2.97 m/s, the largest of the four.
    const double byMs = mk / (ms * ms) * root;
    const double byMk = root / ms;
    const double byL = v / (2 * l);
    // The uncertainty of the angle is given in degrees, so the derivative by radians is multiplied
    // by pi/180. It comes to about 4.86 m/s per degree, and 0.1 degree gives a share of about
    // 0.486.
    const double byDegree = v * std::sin(f) / (2 * (1 - std::cos(f))) * 3.14159265358979 / 180;
    const double expected[] = {byMs * uMs, byMk * uMk, byL * uL, byDegree * uF};
    // The shares add as squares. About 2.970, 1.485, 0.300 and 0.486 give a type B uncertainty
    // near 3.37 m/s.
    const double uB = std::sqrt(expected[0] * expected[0] + expected[1] * expected[1] +
                                expected[2] * expected[2] + expected[3] * expected[3]);

    const Outcome o = run(withParameters(
        typical, {"speed", "--angle", "56.61083", "--u-angle", "0.1", "--u-ms", "0.0001", "--u-mk",
                  "0.005", "--u-l", "0.002", "--u-r", "0.001", "--format", "csv", "--summary"}));
    ASSERT_EQ(o.status, 0) << o.err;
    std::map<std::string, std::map<std::string, std::string>> rows;
    // The value table before the blank line is skipped, and the summary rows are stored by name,
    // so the checks do not depend on their order.
    for (const auto& r : csvRecords(o.out.substr(o.out.find("\n\n") + 2))) {
        rows[r.at("statistic")] = r;
    }
    EXPECT_FALSE(rows.count("u_a")) << "one value has no spread";
    const char* shares[] = {"share_ms", "share_mk", "share_l", "share_angle"};
    for (int i = 0; i < 4; ++i) {
        // The tolerance is relative, a millionth of the share, because the program differentiates
        // numerically and the shares differ in size by about ten times.
        EXPECT_NEAR(number(rows.at(shares[i]).at("without_drag")), expected[i], expected[i] * 1e-6)
            << shares[i];
    }
    EXPECT_EQ(number(rows.at("share_r").at("without_drag")), 0.0) << "r plays no part without drag";
    EXPECT_GT(number(rows.at("share_r").at("with_drag")), 0.0) << "but it sets the drag";
    // The value column of a share row repeats the uncertainty given for that input, here 0.0001.
    // As the shortest text it becomes 1e-04, one character less than the plain decimal.
    EXPECT_EQ(rows.at("share_ms").at("value"), "1e-04") << "the shortest text";
    EXPECT_NEAR(number(rows.at("u_b").at("without_drag")), uB, uB * 1e-6);
    // With a single value there is no type A part to add, so the combined uncertainty must equal
    // the type B one.
    EXPECT_NEAR(number(rows.at("u_combined").at("without_drag")), uB, uB * 1e-6);
}

TEST(SpeedCommand, CombinedUncertaintyOfASeries) {
    const Outcome o = run(withParameters(
        typical, {"speed", "--x", "0.83 0.835 0.84", "--u-x", "0.001", "--format", "json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    // The keys the guide documents, in order.
    std::size_t at = 0;
    // Each search starts where the previous key was found, which is what proves the order. The
    // same key twice in a row would match one place twice, so repeated names such as "with_drag"
    // need a different key between them.
    for (const char* key :
         {"\"parameters\"", "\"measured\": \"x_m\"", "\"measurements\"", "\"value\": 0.83",
          "\"without_drag\"", "\"with_drag\"", "\"without_drag\"", "\"mean\"", "\"u_a\"", "\"u_b\"",
          "\"u_combined\"", "\"shares\": {\"x\"", "\"with_drag\"", "\"mean\""}) {
        const std::size_t found = o.out.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in\n" << o.out;
        at = found;
    }
    // The same series as text, checked by its numbers: sqrt(1.46127^2 + 0.50615^2) = 1.54645. x is
    // the one input with an uncertainty, so its share is the whole of uB.
    const Outcome text =
        run(withParameters(typical, {"speed", "--x", "0.83 0.835 0.84", "--u-x", "0.001"}));
    const std::vector<std::string> lines = splitLines(text.out);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 11, lines.begin() + 18),
        (std::vector<std::string>{"", "Bez odporu vzduchu:", "Prumer vs=300.03391",
                                  "Nejistota typu A uA=1.46127", "Nejistota typu B uB=0.50615",
                                  "  podil x=0.50615", "Kombinovana nejistota uC=1.54645"}));
}

TEST(SpeedCommand, OneValueInJsonHasNoStatistics) {
    const Outcome o = run(withParameters(typical, {"speed", "--y", "0.44968", "--format", "json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    // The brace and newline in the search text lead to the statistics object and pass over the
    // measurement's own "without_drag", which is not followed by an object. From there the rest of
    // the output is compared to its end.
    const std::size_t statistics = o.out.find("\"without_drag\": {\n");
    ASSERT_NE(statistics, std::string::npos) << o.out;
    // The keys stay in place with null when there is nothing to say, so a reader finds the same
    // structure for one value as for a series. The mean is then that value's speed.
    EXPECT_EQ(o.out.substr(statistics),
              "\"without_drag\": {\n"
              "    \"mean\": 300.00097173442623,\n"
              "    \"u_a\": null,\n"
              "    \"u_b\": null,\n"
              "    \"u_combined\": null,\n"
              "    \"shares\": null,\n"
              "    \"result\": null\n"
              "  },\n"
              "  \"with_drag\": {\n"
              "    \"mean\": 300.4727962166718,\n"
              "    \"u_a\": null,\n"
              "    \"u_b\": null,\n"
              "    \"u_combined\": null,\n"
              "    \"shares\": null,\n"
              "    \"result\": null\n"
              "  }\n"
              "}\n");
}

// --- table

TEST(TableCommand, RowsAgreeWithTheDeflectionAndGoOnOverTheTop) {
    // The first row has no correction, because the correction is relative to the drag-free
    // deflection and that is zero at speed 0. At 700 the bullet is beyond the limit of about
    // 632.68, and the table marks the row instead of failing as the deflection command does.
    const Outcome o = run(withParameters(typical, {"table", "--vs", "0:700:100"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "Rychlost vs  Bez odporu f  S odporem f  Oprava %\n"
              "    0.00000       0.00000      0.00000\n"
              "  100.00000      18.18829     18.17889  -0.05166\n"
              "  200.00000      36.85619     36.81680  -0.10687\n"
              "  300.00000      56.61083     56.51410  -0.17086\n"
              "  400.00000      78.42947     78.23013  -0.25416\n"
              "  500.00000     104.42444    104.01876  -0.38849\n"
              "  600.00000     143.00694    141.83320  -0.82075\n"
              "  700.00000   pres vrchol\n");

    // The step of 84 gives exactly the speeds 548, 632 and 716: a worked example beyond 90
    // degrees, one just below the limit of 632.68 and one above it.
    const Outcome csv =
        run(withParameters(typical, {"table", "--vs", "548:716:84", "--format", "csv"}));
    const auto rows = csvRecords(csv.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("over_the_top"), "false");
    EXPECT_EQ(formatRealFixed(Real::checked(number(rows[0].at("deflection_without_drag_deg")))),
              "120.02928");
    EXPECT_EQ(formatRealFixed(Real::checked(number(rows[0].at("deflection_with_drag_deg")))),
              "119.42048");
    const double without = number(rows[0].at("deflection_without_drag_deg"));
    const double with = number(rows[0].at("deflection_with_drag_deg"));
    // The correction must come from the full-precision angles, not from the rounded ones of the
    // text table.
    EXPECT_DOUBLE_EQ(number(rows[0].at("correction_percent")), (with - without) / without * 100);
    EXPECT_EQ(rows[1].at("vs"), "632");
    EXPECT_EQ(rows[1].at("over_the_top"), "false") << "just below the top";
    EXPECT_EQ(rows[2].at("vs"), "716");
    EXPECT_EQ(rows[2].at("over_the_top"), "true");
    // Values that do not exist are empty fields in CSV and null in JSON, so over_the_top has to be
    // read before the numbers are used.
    EXPECT_EQ(rows[2].at("deflection_without_drag_deg"), "");
    EXPECT_EQ(rows[2].at("deflection_with_drag_deg"), "");
    EXPECT_EQ(rows[2].at("correction_percent"), "");

    // Equal ends with a zero step are a valid range of one row, which gives the smallest table
    // that still goes over the top.
    const Outcome json =
        run(withParameters(typical, {"table", "--vs", "650:650:0", "--format", "json"}));
    EXPECT_EQ(json.out,
              "{\n"
              "  \"parameters\": {\"ms\": 0.01, \"mk\": 1, \"r\": 0.05, \"l\": 1},\n"
              "  \"rows\": [\n"
              "    {\n"
              "      \"vs\": 650,\n"
              "      \"deflection_without_drag_deg\": null,\n"
              "      \"deflection_with_drag_deg\": null,\n"
              "      \"correction_percent\": null,\n"
              "      \"over_the_top\": true\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

TEST(TableCommand, TheRangeAndItsRows) {
    struct Case {
        double from, to, step;
        // Empty when the range gives no rows, either because the step does not lead from the start
        // to the end or because there would be too many.
        std::optional<long long> rows;
    };
    // Both ends count, so 0 to 700 by 100 is 8 rows. In doubles 0.3/0.1 is slightly below 3, and
    // simply cutting off the fraction would lose the fourth row. The limit is met exactly by 0 to
    // 99999, while 0 to 100000 would need 100001 rows and is refused.
    const Case cases[] = {
        {0, 700, 100, 8}, {0, 1, 0.1, 11},       {0, 0.3, 0.1, 4},   {5, 5, 0, 1},
        {5, 5, 1, 1},     {700, 0, -100, 8},     {1, 0, 1, {}},      {0, 1, -0.1, {}},
        {0, 1, 0, {}},    {0, 99999, 1, 100000}, {0, 100000, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ":" + std::to_string(c.to) + ":" +
                     std::to_string(c.step));
        EXPECT_EQ(rowCount({Real::checked(c.from), Real::checked(c.to), Real::checked(c.step)}),
                  c.rows);
    }
    // Each speed from the start, and the last one exactly TO.
    const auto rows = csvRecords(
        run(withParameters(typical, {"table", "--vs", "0:0.3:0.1", "--format", "csv"})).out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].at("vs"), "0.1");
    // Adding three steps of 0.1 gives 0.30000000000000004 in doubles, which the full-precision
    // output would show. The last row therefore has to take the end of the range itself.
    EXPECT_EQ(rows[3].at("vs"), "0.3");
}

// --- errors, language, the parameter file

// Every command requires its options the same way, worded in the user's
// language with the option's value named as its help names it.
TEST(Commands, ARequiredOptionIsRequiredTheSameWayByEveryCommand) {
    struct Case {
        const char* command;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {"deflection", "--vs SPEED", "--vs RYCHLOST"},
        {"table", "--vs FROM:TO:STEP", "--vs OD:DO:KROK"},
        {"swing", "--vs SPEED", "--vs RYCHLOST"},
        {"graph", "--vs SPEED", "--vs RYCHLOST"},
        // Required by the parser itself, and said in the same words.
        {"fit", "--data FILE", "--data SOUBOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The pendulum's parameters are supplied, so the missing option is the one thing left to
        // complain about.
        const Outcome english = run(withParameters(typical, {c.command}));
        EXPECT_EQ(english.status, 2);
        EXPECT_EQ(english.err, std::string("kyvadlo: ") + c.command + ": " + c.english +
                                   " is required\nTry 'kyvadlo --help'.\n");
        const Outcome czech = run(withParameters(typical, {c.command}), Language::czechPlain);
        EXPECT_EQ(czech.status, 2);
        EXPECT_EQ(czech.err, std::string("kyvadlo: ") + c.command + ": chybi volba " + c.czech +
                                 "\nZkuste 'kyvadlo --help'.\n");
    }
}

TEST(Commands, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The parameters are complete in these cases as well, so none of the errors can come from a
    // missing one. The cases with f.csv expect a complaint about the options although the test
    // creates no such file, so that check has to come before the file is opened.
    const Case cases[] = {
        {{"deflection"}, "deflection: --vs SPEED is required"},
        {{"deflection", "--vs", "300,5,1"}, "--vs: '300,5,1' is not a number"},
        {{"deflection", "--vs", "300", "--format", "yaml"},
         "--format: 'yaml' is none of text, csv, json"},
        {{"speed"},
         "speed: give the measured values: --angle, --x or --y with values, or --data FILE"},
        {{"speed", "--angle", "10", "--x", "0.1"}, "speed: give only one of --angle, --x and --y"},
        {{"speed", "--angle", "10", "--data", "f.csv"},
         "speed: give the values either with --data or with --angle, --x, --y, not both"},
        {{"speed", "--kind", "z", "--data", "f.csv"}, "--kind: 'z' is none of angle, x, y"},
        {{"speed", "--kind", "x", "--angle", "10"}, "--kind: 'x' is not --angle"},
        {{"speed", "--angle", "10", "--column", "2"}, "--column: goes with --data"},
        {{"speed", "--angle", "10", "--decimal-comma", "--separator", ","},
         "--separator: ',' cannot part the fields of numbers with a decimal comma"},
        {{"speed", "--angle", "10;x;12"}, "--angle: 'x' is not a number"},
        {{"speed", "--y", "0.1", "--u-x", "0.01"}, "--u-x: goes with --x, not with --y"},
        {{"speed", "--x", "0.1", "--u-ms", "-0.001"}, "--u-ms: '-0.001' is negative"},
        {{"speed", "--x", "0.1", "--u-x", "a"}, "--u-x: 'a' is not a number"},
        {{"table"}, "table: --vs FROM:TO:STEP is required"},
        {{"table", "--vs", "0:100"}, "--vs: '0:100' is not FROM:TO:STEP"},
        {{"table", "--vs", "0:100:10:1"}, "--vs: '0:100:10:1' is not FROM:TO:STEP"},
        {{"table", "--vs", "0:100:x"}, "--vs: 'x' is not a number"},
        {{"table", "--vs", "100:0:10"},
         "--vs: '100:0:10' gives no rows: STEP must lead from FROM to TO, in at most 100000 rows"},
        {{"table", "--vs", "0:1e6:1"},
         "--vs: '0:1e6:1' gives no rows: STEP must lead from FROM to TO, in at most 100000 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome o = run(withParameters(typical, c.args));
        EXPECT_EQ(o.status, 2);
        // A refused command line must leave the standard output empty, so a script that redirects
        // the results gets no partial ones.
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "kyvadlo: " + c.message + "\nTry 'kyvadlo --help'.\n");
    }
}

TEST(Commands, FailedComputationsSayWhatHappenedWithTheirCode) {
    // The masses cancel, so ms + mk = 0 and the division by the total mass fails. noBullet below
    // reaches the same error through ms = 0.
    const PendulumParameters noMass{0.5, -0.5, 0.05, 1.0};
    const PendulumParameters noBullet{0.0, 1.0, 0.05, 1.0};
    const PendulumParameters bigBall{0.01, 1.0, 100.0, 1.0};
    struct Case {
        PendulumParameters p;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::string overTop = "the bullet carries the pendulum over the top";
    const std::string noPendulum =
        "a division by zero: the parameters allow no pendulum (l = 0, ms + mk = 0, or ms = 0)";
    // The expected code is both the exit status and the number in the message. 633 lies just above
    // the limit of 632.68, while the table test accepts 632. At --x 1 the suspension is level,
    // where the angle changes infinitely fast with x: the speed itself exists, 447.37414 without
    // drag, and it is the added --u-x that makes the command fail.
    const Case cases[] = {
        {typical, {"deflection", "--vs", "700"}, 207, overTop},
        {typical, {"deflection", "--vs", "633"}, 207, overTop},
        {noMass, {"deflection", "--vs", "300"}, 200, noPendulum},
        {bigBall,
         {"deflection", "--vs", "300"},
         205,
         "a result beyond the program's numbers (about 1.7e38)"},
        {typical,
         {"speed", "--x", "0.5;1.5"},
         207,
         "the coordinate x lies beyond the reach of the suspension (|x| > l)"},
        {typical, {"speed", "--y", "-0.1"}, 207, "the coordinate y lies outside 0 to 2*l"},
        {typical,
         {"speed", "--x", "1", "--u-x", "0.001"},
         207,
         "the speed has no derivative at the mean input, so no type B uncertainty"},
        {typical,
         {"speed", "--angle", "350"},
         207,
         "with air drag no bullet speed gives this deflection"},
        {noBullet, {"speed", "--angle", "90"}, 200, noPendulum},
        {noMass, {"table", "--vs", "0:10:1"}, 200, noPendulum},
        {bigBall,
         {"table", "--vs", "0:300:100"},
         205,
         "a result beyond the program's numbers (about 1.7e38)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome o = run(withParameters(c.p, c.args));
        EXPECT_EQ(o.status, c.code);
        EXPECT_EQ(o.out, "") << "nothing half-written";
        // A negative mass or a deflection beyond 180 degrees is warned first.
        std::string err = o.err;
        // Warnings come first, one to a line, and more than one may precede the error. They are
        // cut off so that the error itself can be compared in full.
        while (err.rfind("kyvadlo: warning: ", 0) == 0) {
            err.erase(0, err.find('\n') + 1);
        }
        EXPECT_EQ(err,
                  "kyvadlo: " + c.message + " (run-time error " + std::to_string(c.code) + ")\n");
    }
    // The wording follows the language, while the code 207 stays the same.
    const Outcome czech =
        run(withParameters(typical, {"deflection", "--vs", "700"}), Language::czechPlain);
    EXPECT_EQ(czech.err, "kyvadlo: strela prenese kyvadlo pres vrchol (chyba behu 207)\n");
}

// The same inputs fail the same way whatever the form of the results, and
// nothing of them is written first: a statistic beyond the program's numbers
// is as much a failure in csv and json as it is in the text.
TEST(Commands, AFailureIsTheSameInEveryFormat) {
    const PendulumParameters bigBall{0.01, 1.0, 100.0, 1.0};
    struct Case {
        PendulumParameters p;
        std::vector<std::string> args;
        int code;
    };
    // The first case overflows in a statistic and not in the speed: at 56 degrees the speed
    // changes by about 4.9 m/s per degree, and times 1e38 that is beyond the limit of about
    // 1.7e38. The check has to come before the value rows are written, or csv and json would leave
    // half a result behind.
    const Case cases[] = {
        {typical, {"speed", "--angle", "56", "--u-angle", "1e38"}, 205},
        {typical, {"speed", "--angle", "10,12", "--u-l", "1.5e38"}, 205},
        {typical, {"deflection", "--vs", "700"}, 207},
        {bigBall, {"table", "--vs", "0:300:100"}, 205},
    };
    for (const Case& c : cases) {
        std::optional<std::string> message;
        for (const char* format : {"text", "csv", "json"}) {
            std::vector<std::string> args = withParameters(c.p, c.args);
            args.insert(args.end(), {"--format", format});
            // Behind the command's own arguments stand the four parameters and the format, so the
            // fifth entry from the end is the value of r: 100 for bigBall and 0.05 for the typical
            // data.
            SCOPED_TRACE(args[0] + " " + args[args.size() - 5] + " --format " + format);
            const Outcome o = run(args);
            EXPECT_EQ(o.status, c.code);
            EXPECT_EQ(o.out, "");
            // In the first round message is still empty and the text is compared with itself. From
            // then on each format is held against the one before it.
            EXPECT_EQ(o.err, message.value_or(o.err));
            message = o.err;
        }
    }
}

// The tests below give no path for the default parameter file and still expect the one in folder_
// to be found, so they depend on the fixture making that folder the current one.
class CommandsWithFile : public testing::InScratchFolderTest {};

TEST_F(CommandsWithFile, EveryCommandReadsTheFileAndLeavesIt) {
    const std::string& saved = typicalParameterFile;
    {
        // Binary mode keeps the bytes as they are on Windows too, and the inner block closes the
        // stream before the commands read the file.
        std::ofstream out(folder_ / "Kyvadlo.Dat", std::ios::binary);
        out << saved;
    }
    // Taken after the file is closed and before the first command, so a rewrite with the same
    // content can show up as a changed time.
    const auto before = fs::last_write_time(folder_ / "Kyvadlo.Dat");
    EXPECT_EQ(splitLines(run({"deflection", "--vs", "300"}).out)[3], "Vychylka f=56.61083");
    EXPECT_EQ(splitLines(run({"speed", "--angle", "56.61083"}).out)[1],
              "Rychlost bez odporu vs=300.00000");
    EXPECT_EQ(splitLines(run({"table", "--vs", "300:300:1"}).out)[1],
              "  300.00000      56.61083     56.51410  -0.17086");
    // A parameter given wins over the file's.
    EXPECT_EQ(splitLines(run({"deflection", "--vs", "400", "--mk", "2", "--ms", "0.005", "--r",
                              "0.1", "--l", "1.5"})
                             .out)[3],
              "Vychylka f=14.94133");
    // Three checks that the commands only read: the time is unchanged, the bytes are the same, and
    // the folder still holds a single entry, so no other file was left beside it.
    EXPECT_EQ(fs::last_write_time(folder_ / "Kyvadlo.Dat"), before);
    std::ifstream in(folder_ / "Kyvadlo.Dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(CommandsWithFile, AFolderForAParameterFileIsRefused) {
    fs::create_directory(folder_ / "folder");
    // No parameter is given on the command line, so the message lists all four. The folder is
    // named by a relative path, yet the error is expected to show the full one.
    const Outcome o = run({"deflection", "--vs", "300", "--params", "folder"});
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.err, "kyvadlo: the parameters ms, mk, r, l are not given, and the parameter file " +
                         (folder_ / "folder").string() +
                         " may not be read, or is no regular file (run-time error 5)\n");
}

TEST_F(CommandsWithFile, MissingFileNamesTheMissingParameters) {
    // Two of the four parameters are given, so the file is needed for the others and the message
    // names just mk and r. The status 2 is here the run-time error for a missing file; it equals
    // the status of a usage error, but the hint to try --help does not follow.
    const Outcome o = run({"table", "--vs", "0:10:1", "--ms", "0.01", "--l", "1"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "kyvadlo: the parameters mk, r are not given, and the parameter file " +
                         (folder_ / "Kyvadlo.Dat").string() +
                         " does not exist (run-time error 2)\n");
}

}  // namespace
}  // namespace kyvadlo
