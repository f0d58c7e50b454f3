// Measurement tables as spreadsheets and people save them: the forms read
// alike, every unreadable line stops the reading with its place, and a file
// that leaves the separator or the decimal mark open says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/MeasurementTable.h"

namespace kyvadlo {
namespace {

// Keeps the first column.
ColumnChoice firstColumn(const TableStart&) {
    // Chosen columns count from 0, whereas the column in a TableProblem counts from 1.
    return std::vector<std::size_t>{0};
}

// The whole text goes in as one piece. The result of add can be dropped, because finish still
// reports the problem that stopped the reader.
TableReading readAll(const std::string& bytes, TableSettings settings = {},
                     ColumnChooser choose = firstColumn) {
    TableReader reader(settings, std::move(choose));
    reader.add(bytes);
    return reader.finish();
}

const std::vector<double> five{55.8, 56.4, 56.5, 56.7, 57.1};

TEST(MeasurementTable, SpreadsheetFormsReadAlike) {
    // A row such as "56,5;" counts, as its chosen field is filled, while ";;" and ";" hold nothing
    // and are passed over. The numbers are the same in each case, so one expected column serves
    // for all.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cs-CZ export: ';' and decimal commas",
         "uhel;poznamka\n55,8;a\n56,4;b\n56,5;\n56,7;\n57,1;\n"},
        {"en-US export: ',' and points", "angle,note\n55.8,a\n56.4,b\n56.5,\n56.7,\n57.1,\n"},
        {"tabs", "f\tx\n55.8\t0.1\n56.4\t0.2\n56.5\t0\n56.7\t0\n57.1\t0\n"},
        {"one number per line", "55.8\n56.4\n56.5\n56.7\n57.1\n"},
        {"one per line with a header and commas", "uhel\n55,8\n56,4\n56,5\n56,7\n57,1\n"},
        {"CR LF, a byte order mark, no last line end",
         "\xEF\xBB\xBFuhel;x\r\n55,8;1\r\n56,4;1\r\n56,5;1\r\n56,7;1\r\n57,1;1"},
        {"comments, empty lines, rows of empty fields, blanks",
         "# class 3.B\n\nangle;x\n;;\n  55,8 ; 1\n56,4;1\n#56,0;1\n\n56,5;1\n 56,7;1\n57,1;1\n;\n"},
        {"quoted fields", "\"angle\",\"x\"\n\"55.8\",1\n\"56.4\",1\n56.5,\"1\"\n56.7,1\n57.1,1\n"},
        {"whole numbers settle nothing", "x;y\n55,8;1\n56,4;2\n56,5;3\n56,7;4\n57,1;5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableReading r = readAll(c.bytes);
        // The message is evaluated on failure alone, when the problem is there to be read.
        ASSERT_FALSE(r.problem) << static_cast<int>(r.problem->kind) << " line " << r.problem->line;
        EXPECT_EQ(r.table.columns.at(0), five);
    }
}

TEST(MeasurementTable, TheHeaderNamesTheColumns) {
    // The name "uhel" finds "Uhel [deg]": neither the capital nor the unit counts in the match.
    const TableReading r = readAll("Cas [s];Uhel [deg];x\n0;55,8;1\n", {}, [](const TableStart& s) {
        EXPECT_EQ(s.columns, 3u);
        EXPECT_EQ(s.line, 1u);
        return ColumnChoice(columnsNamed(s, {"uhel", "x"}));
    });
    ASSERT_FALSE(r.problem);
    EXPECT_EQ(r.table.header, (std::vector<std::string>{"Cas [s]", "Uhel [deg]", "x"}));
    EXPECT_EQ(r.table.chosen, (std::vector<std::size_t>{1, 2}));
    // The columns follow the list of chosen ones, not the file: columns[0] is the file's column 1,
    // with 55,8, and the unchosen time is not kept.
    EXPECT_EQ(r.table.columns[0], std::vector<double>{55.8});
    EXPECT_EQ(r.table.columns[1], std::vector<double>{1});
    EXPECT_EQ(r.table.separator, ';');
    EXPECT_EQ(r.table.mark, DecimalMark::comma);
    // The key ends before the slash, and the two UTF-8 bytes of the accented letter stay whole.
    // Leading blanks are not skipped, so the next name gives an empty key.
    EXPECT_EQ(columnKey("\xC3\xBAhel/\xC2\xB0"), "\xC3\xBAhel");
    EXPECT_EQ(columnKey("  x"), "");
    // A choice that fails stops the reading at the line it was made on.
    const TableReading refused = readAll("# units\nt;y\n0;1\n", {}, [](const TableStart&) {
        return ColumnChoice(TableProblem{TableProblemKind::noColumn, 0, 0, "angle"});
    });
    ASSERT_TRUE(refused.problem);
    EXPECT_EQ(refused.problem->kind, TableProblemKind::noColumn);
    EXPECT_EQ(refused.problem->line, 2u);
}

TEST(MeasurementTable, OnlyTheChosenColumnsMustHoldNumbers) {
    const TableReading r = readAll("angle;name\n56,5;Jana\n57;\n", {}, firstColumn);
    ASSERT_FALSE(r.problem);
    EXPECT_EQ(r.table.columns[0], (std::vector<double>{56.5, 57}));
    EXPECT_EQ(r.table.lines, (std::vector<std::size_t>{2, 3}));
}

TEST(MeasurementTable, AnUnreadableLineNamesItsPlace) {
    using K = TableProblemKind;
    // Line and column count from 1, and 0 stands for no such place: an unclear separator concerns
    // a line but no column, and a file without rows has neither.
    const struct {
        const char* name;
        std::string bytes;
        K kind;
        std::size_t line;
        std::size_t column;
        const char* field;
        // Cases about a second column choose it too. The short line "57" holds column 0, so it
        // would be a good row if that alone were chosen.
        std::vector<std::size_t> chosen = {0};
    } cases[] = {
        {"letters in a number", "angle;x\n56,5;1\n56,5x;1\n", K::notANumber, 3, 1, "56,5x"},
        {"a second column chosen", "1;2\n3;abc\n", K::notANumber, 2, 2, "abc", {0, 1}},
        {"a point alone", "angle\n.\n", K::notANumber, 2, 1, "."},
        {"a thousands point and comma", "angle;x\n1.234,5;1\n", K::notANumber, 2, 1, "1.234,5"},
        {"an empty field", "angle;x\n56;1\n;1\n", K::emptyField, 3, 1, ""},
        {"a short line", "angle;x\n56;1\n57\n", K::missingField, 3, 2, "", {0, 1}},
        {"an open quote", "angle;x\n\"56;1\n", K::unclosedQuote, 2, 1, "\"56;1"},
        {"marks mixed in one file", "a;b\n1,5;2\n1.5;2\n", K::markConflict, 3, 1, "1.5"},
        {"a tab and a semicolon", "1;2\t3\n", K::separatorUnclear, 1, 0, ""},
        {"a header alone", "angle\n# none\n", K::noRows, 0, 0, ""},
        {"nothing at all", "", K::noRows, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableReading r =
            readAll(c.bytes, {}, [&](const TableStart&) { return ColumnChoice(c.chosen); });
        ASSERT_TRUE(r.problem);
        EXPECT_EQ(r.problem->kind, c.kind);
        EXPECT_EQ(r.problem->line, c.line);
        EXPECT_EQ(r.problem->column, c.column);
        EXPECT_EQ(r.problem->field, c.field);
    }
    const TableReading conflict = readAll("a;b\n\n1,5;2\n1.5;2\n");
    EXPECT_EQ(conflict.problem->markLine, 3u) << "the line that set the file's mark";
}

TEST(MeasurementTable, ACommaThatMayPartFieldsIsNotGuessed) {
    // Each line holds two whole numbers or one decimal: the file does not say.
    const std::string open = "56,5\n56,7\n57,1\n";
    const TableReading unclear = readAll(open);
    ASSERT_TRUE(unclear.problem);
    EXPECT_EQ(unclear.problem->kind, TableProblemKind::commaUnclear);
    // All three lines are open, and the first of them is the one named.
    EXPECT_EQ(unclear.problem->line, 1u);

    TableSettings decimalComma;
    decimalComma.decimalComma = true;
    EXPECT_EQ(readAll(open, decimalComma).table.columns[0],
              (std::vector<double>{56.5, 56.7, 57.1}));
    TableSettings commaSeparator;
    commaSeparator.separator = ',';
    // Now 56,7 is the two fields 56 and 7, so the first column holds whole numbers.
    EXPECT_EQ(readAll(open, commaSeparator).table.columns[0], (std::vector<double>{56, 56, 57}));

    // A later line settles the ones before it: a line of one field, or a
    // decimal point beside the comma.
    EXPECT_EQ(readAll("56,5\n56,7\n57\n").table.columns[0], (std::vector<double>{56.5, 56.7, 57}));
    // The point in 57.5 makes the comma a separator, so the earlier 56,5 becomes 56 and 5.
    EXPECT_EQ(readAll("56,5\n56,7\n57.5,1\n").table.columns[0],
              (std::vector<double>{56, 56, 57.5}));
    EXPECT_EQ(readAll("56,5\n56;7\n").table.columns[0], (std::vector<double>{56.5, 56}));
    // The decimal comma given settles only what the file leaves open: a
    // file of commas between fields and decimal points reads as it says.
    EXPECT_EQ(readAll("angle,x\n56.5,1\n", decimalComma).table.columns[0],
              std::vector<double>{56.5});
    // Nothing is open here either, so the setting does not turn the points into an error.
    EXPECT_EQ(readAll("56.5\n57\n", decimalComma).table.columns[0],
              (std::vector<double>{56.5, 57}));
}

TEST(MeasurementTable, PiecesOfAnySizeReadAsTheWhole) {
    const std::string bytes = "\xEF\xBB\xBFuhel;x\r\n55,8;1\r\n\r\n56,4;1\r\n# c\r\n56,5;1";
    // One byte at a time splits the byte order mark, the CR LF pairs and the numbers, so the
    // reader has to carry its state from one add to the next.
    TableReader reader({}, firstColumn);
    for (const char c : bytes) {
        ASSERT_TRUE(reader.add(std::string_view(&c, 1)));
    }
    // The last line has no line end, so its row can be completed only here.
    const TableReading r = reader.finish();
    ASSERT_FALSE(r.problem);
    EXPECT_EQ(r.table.columns[0], (std::vector<double>{55.8, 56.4, 56.5}));
    EXPECT_EQ(r.table.lines, (std::vector<std::size_t>{2, 4, 6}));
}

TEST(MeasurementTable, LimitsAHostileFileCannotPass) {
    TableSettings settings;
    // Blanks after the number keep it one.
    const std::string blanks(settings.longestLine - 1, ' ');
    EXPECT_FALSE(readAll("1" + blanks + "\r\n2\n").problem)
        << "a line of the longest length and its CR LF";
    const TableReading tooLong = readAll("angle\n1 " + blanks + "\n");
    ASSERT_TRUE(tooLong.problem);
    EXPECT_EQ(tooLong.problem->kind, TableProblemKind::lineTooLong);
    EXPECT_EQ(tooLong.problem->line, 2u);
    // A line end that never comes is refused while the bytes arrive.
    TableReader endless({}, firstColumn);
    const std::string block(4096, '7');
    std::size_t given = 0;
    // Only accepted blocks are counted. The check also ends the loop if the reader should go on
    // taking bytes.
    while (endless.add(block)) {
        given += block.size();
        ASSERT_LE(given, settings.longestLine + 1);
    }

    std::string rows;
    // The <= makes one row more than allowed. There are no names, so row and line numbers agree,
    // and the problem is on line mostRows + 1.
    for (std::size_t i = 0; i <= settings.mostRows; ++i) {
        rows += "1\n";
    }
    const TableReading tooMany = readAll(rows);
    ASSERT_TRUE(tooMany.problem);
    EXPECT_EQ(tooMany.problem->kind, TableProblemKind::tooManyRows);
    EXPECT_EQ(tooMany.problem->line, settings.mostRows + 1);
    // Cuts one "1\n" off, which leaves exactly the permitted number of rows.
    rows.resize(rows.size() - 2);
    EXPECT_EQ(readAll(rows).table.rows(), settings.mostRows);

    // Lines whose comma stays open are kept only up to a bound.
    std::string open;
    for (int i = 0; i < 5000; ++i) {
        open += "1,5\n";
    }
    EXPECT_EQ(readAll(open).problem->kind, TableProblemKind::commaUnclear);
    // And only up to a bound of bytes: long lines of blanks do not pile up,
    // the reading stops while they come.
    TableReader wide({}, firstColumn);
    // Each line has 60004 bytes, so stopping before 40 lines means that less than about 2.4
    // million bytes were taken. That is far below the 5000 lines above, so the bytes must be what
    // is limited.
    const std::string line = "1,5" + std::string(60000, ' ') + "\n";
    int lines = 0;
    // The bound of 100 ends the loop even if add keeps accepting.
    while (lines < 100 && wide.add(line)) {
        ++lines;
    }
    EXPECT_LT(lines, 40);
    // After a refused add, finish still gives the problem, placed at the first line left open.
    const TableReading tooWide = wide.finish();
    ASSERT_TRUE(tooWide.problem);
    EXPECT_EQ(tooWide.problem->kind, TableProblemKind::commaUnclear);
    EXPECT_EQ(tooWide.problem->line, 1u);
}

TEST(MeasurementTable, ReadsThroughACallback) {
    const std::string bytes = "x\n0,1\n0,2\n";
    std::size_t at = 0;
    const TableReading r = readTable(
        [&](char* buffer, std::size_t size) {
            // At most 3 bytes are given however many are asked for, so a short block must not be
            // taken for the end; 0 is the end. The 10 bytes come as 3, 3, 3, 1, and the first cut
            // falls inside 0,1.
            const std::size_t n = std::min<std::size_t>({size, 3, bytes.size() - at});
            bytes.copy(buffer, n, at);
            at += n;
            return n;
        },
        {}, firstColumn);
    ASSERT_FALSE(r.problem);
    EXPECT_EQ(r.table.columns[0], (std::vector<double>{0.1, 0.2}));
}

}  // namespace
}  // namespace kyvadlo
