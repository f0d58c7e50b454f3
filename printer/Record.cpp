/*
 * Builds records by appending fields in the order of the calls; each add returns the record, so
 * that calls chain. Names are not compared, so one added twice stands twice.
 */
#include "printer/Record.h"

namespace kyvadlo {

Cell numberCell(std::optional<double> value) {
    return value ? Cell(*value) : Cell();
}

Record& Record::add(std::string name, Cell cell) {
    fields_.push_back({std::move(name), std::move(cell)});
    return *this;
}

Record& Record::add(std::string name, std::optional<double> number) {
    return add(std::move(name), numberCell(number));
}

Record& Record::add(std::string name, double number) {
    return add(std::move(name), Cell(number));
}

Record& Record::add(std::string name, bool flag) {
    return add(std::move(name), Cell(flag));
}

// Without this overload a literal would convert to bool and print as a flag. The pointer must not
// be null.
Record& Record::add(std::string name, const char* word) {
    return add(std::move(name), Cell(std::string(word)));
}

Record& Record::add(std::string name, Record record, Flatten flatten) {
    fields_.push_back({std::move(name), std::move(record.fields_), flatten});
    return *this;
}

Record& Record::add(std::string name, std::optional<Record> record) {
    if (!record) {
        // The name stays, with an empty cell.
        return add(std::move(name), Cell());
    }
    return add(std::move(name), std::move(*record));
}

Record& Record::add(std::string name, Rows rows) {
    fields_.push_back({std::move(name), std::move(rows)});
    return *this;
}

}  // namespace kyvadlo
