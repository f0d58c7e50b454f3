#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kyvadlo {

// What a command prints, told once and printed by each structured format in
// its own way: a record (named fields, records within records, tables of
// rows) and, for the formats that print one table, the rows to print.

// A number to be written with a fixed count of decimals, as a time on a
// regular grid ("0.125"), where the shortest form would vary in length.
struct FixedDecimals {
    double value;
    int decimals;
};

// One plain value: none (null, an empty field), a number in its shortest
// exact form, a number with fixed decimals, a flag, a word.
using Cell = std::variant<std::monostate, double, FixedDecimals, bool, std::string>;

// A number or none.
Cell numberCell(std::optional<double> value);

// A table whose rows are made as they are printed, so that a long table
// never stands in memory as text: `columns` names the cells of each row,
// and `each` hands every row, in order, to the function it is given.
struct Rows {
    using Row = std::vector<Cell>;
    using Take = std::function<void(const Row&)>;

    std::vector<std::string> columns;
    std::function<void(const Take&)> each;
};

class Record;

// How a record within a record shows in a format that writes the fields on
// one line: its fields named as they are, or with the record's name and "_"
// before them ("without_drag_x").
enum class Flatten { asTheyAre, prefixed };

// A record: fields in the order they are written.
class Record {
public:
    struct Field;
    using Value = std::variant<Cell, std::vector<Field>, Rows>;

    struct Field {
        std::string name;
        Value value;
        Flatten flatten = Flatten::asTheyAre;
    };

    Record& add(std::string name, Cell cell);
    Record& add(std::string name, std::optional<double> number);
    Record& add(std::string name, double number);
    Record& add(std::string name, bool flag);
    Record& add(std::string name, const char* word);
    Record& add(std::string name, Record record, Flatten flatten = Flatten::asTheyAre);
    // The record if there is one, else none.
    Record& add(std::string name, std::optional<Record> record);
    Record& add(std::string name, Rows rows);

    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

// What a command gives to be printed. The structured formats print the
// record (json: as one object) or the rows (csv: the rows if there are,
// else the record's plain fields as one row); the text format is the
// command's own writer, in the dialogue's style.
struct Results {
    Record record;
    std::optional<Rows> rows;
    // csv: a second table below the rows, after an empty line, for results
    // whose rows are of two kinds (the speed's measurements and summary).
    std::optional<Rows> moreRows;
    std::function<void(std::ostream&)> text;
};

}  // namespace kyvadlo
