// The CSV printer: a record flattened onto one row, rows as they are made,
// each kind of cell as a field, and the one choice of printer by format.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "printer/CsvPrinter.h"
#include "printer/Printer.h"

namespace kyvadlo {
namespace {

// Pins the exact text of CSV output at two levels: single cells go straight through csvField with
// a CsvStyle, while whole Results are printed into a string stream and compared as one string.
// Each test fills only the parts of Results it needs. A row table is a callback that hands its
// rows one by one to a take function, so a test can look at the stream between rows.
TEST(CsvPrinter, EachKindOfCellAsAField) {
    const CsvStyle style;
    EXPECT_EQ(csvField(0.1 + 0.2, style), "0.30000000000000004");
    EXPECT_EQ(csvField(Cell(), style), "");
    EXPECT_EQ(csvField(true, style), "true");
    EXPECT_EQ(csvField(false, style), "false");
    EXPECT_EQ(csvField(std::string("u_a"), style), "u_a");
    // The second number is the count of decimals: 0.25 with 3 is padded to 0.250, and with 0 the
    // decimal point goes too.
    EXPECT_EQ(csvField(FixedDecimals{0.25, 3}, style), "0.250");
    EXPECT_EQ(csvField(FixedDecimals{2.0, 0}, style), "2");
}

TEST(CsvPrinter, ADecimalCommaInEveryNumberAndNowhereElse) {
    CsvStyle style;
    // With a decimal comma the separator has to be another character, or 0,5 would read as two
    // fields.
    style.separator = ';';
    style.decimalComma = true;
    EXPECT_EQ(csvField(299.58123, style), "299,58123");
    EXPECT_EQ(csvField(-0.5, style), "-0,5");
    EXPECT_EQ(csvField(300.0, style), "300");
    EXPECT_EQ(csvField(1.5e-5, style), "1,5e-05") << "the exponent form stays a number";
    EXPECT_EQ(csvField(FixedDecimals{0.125, 3}, style), "0,125");
    EXPECT_EQ(csvField(std::string("angle_deg"), style), "angle_deg");
    EXPECT_EQ(csvField(Cell(), style), "") << "a missing value stays an empty field";
    // A second table below the rows, after an empty line.
    Results results;
    results.rows = Rows{{"a"}, [](const Rows::Take& take) { take({0.5}); }};
    results.moreRows = Rows{{"b"}, [](const Rows::Take& take) { take({1.5}); }};
    std::ostringstream out;
    printCsv(out, results, style);
    EXPECT_EQ(out.str(), "a\n0,5\n\nb\n1,5\n");
}

TEST(CsvPrinter, ARecordOnOneRowItsInnerRecordsNamedAsTheySay) {
    Record inner;
    inner.add("x", 1.0).add("y", Cell());
    Record plain;
    plain.add("k1", 2.0);
    Results results;
    // Flatten::prefixed joins the outer name to each inner one, as in without_drag_x; coefficients
    // is added without it, so k1 stands bare. The missing y keeps its column, hence the two
    // semicolons in 1;;2.
    results.record.add("vs", 300.0)
        .add("without_drag", inner, Flatten::prefixed)
        .add("coefficients", std::move(plain))
        .add("over", false);
    std::ostringstream out;
    printCsv(out, results, {';'});
    EXPECT_EQ(out.str(), "vs;without_drag_x;without_drag_y;k1;over\n300;1;;2;false\n");
}

TEST(CsvPrinter, RowsArePrintedAsTheyAreMade) {
    std::ostringstream out;
    Results results;
    int made = 0;
    results.rows = Rows{{"t", "v"}, [&](const Rows::Take& take) {
                            for (int i = 0; i < 3; ++i) {
                                ++made;
                                // The header "t,v" and its newline take 4 characters, so a size
                                // above 4 after this call means that row text has reached the
                                // stream.
                                take({FixedDecimals{i * 0.5, 1}, Cell(i * 1.5)});
                                // Each row is out before the next is made.
                                EXPECT_EQ(out.str().size() > 4, true);
                            }
                        }};
    printCsv(out, results, {','});
    EXPECT_EQ(made, 3);
    EXPECT_EQ(out.str(), "t,v\n0.0,0\n0.5,1.5\n1.0,3\n");
}

TEST(Printer, EachFormatByItsNameAndNoOther) {
    EXPECT_EQ(formatNamed("text"), OutputFormat::text);
    EXPECT_EQ(formatNamed("csv"), OutputFormat::csv);
    EXPECT_EQ(formatNamed("json"), OutputFormat::json);
    // Near misses: the match is case-sensitive and covers the whole name, so a trailing space or a
    // missing last letter gives nullopt.
    for (const char* other : {"", "JSON", "xml", "csv ", "tex"}) {
        EXPECT_EQ(formatNamed(other), std::nullopt) << other;
    }
}

TEST(Printer, TheChosenFormatPrintsTheResults) {
    Results results;
    results.record.add("a", 1.0);
    results.text = [](std::ostream& out) { out << "a=1\n"; };
    const auto printed = [&](OutputFormat format) {
        std::ostringstream out;
        printResults(out, results, {format, {}});
        return out.str();
    };
    EXPECT_EQ(printed(OutputFormat::text), "a=1\n");
    EXPECT_EQ(printed(OutputFormat::csv), "a\n1\n");
    EXPECT_EQ(printed(OutputFormat::json), "{\"a\": 1}\n");
}

}  // namespace
}  // namespace kyvadlo
