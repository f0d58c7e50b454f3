/*
 * Writes a record as an indented JSON object straight to a stream. printJson hands the top fields
 * to writeFields, which calls itself for a record within a record and writeRows for a table;
 * objects of plain cells end in writeFlatObject, which picks one line or several. Names and cells
 * are built as strings by appendString and appendCell before they go out, and the depth, counted
 * in levels, carries the indent down the calls.
 */
#include "printer/JsonPrinter.h"

#include <string>
#include <string_view>

#include "text/NumberText.h"

namespace kyvadlo {

namespace {

using Field = Record::Field;
using Fields = std::vector<Field>;

// The widest line that a flat object is written on whole.
constexpr std::size_t lineWidth = 78;

// Keys and strings of this program are plain ASCII; quotes, backslashes
// and control characters are escaped all the same.
void appendString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // A plain char may be signed: without the cast a byte from 0x80 up could be negative,
        // count as a control character and index hex out of range.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendCell(std::string& out, const Cell& cell) {
    if (const auto* number = std::get_if<double>(&cell)) {
        out += shortestText(*number);
    } else if (const auto* fixed = std::get_if<FixedDecimals>(&cell)) {
        // The count of decimals is not used here: 0.5 with three decimals is written as 0.5.
        out += shortestText(fixed->value);
    } else if (const auto* flag = std::get_if<bool>(&cell)) {
        out += *flag ? "true" : "false";
    } else if (const auto* word = std::get_if<std::string>(&cell)) {
        appendString(out, *word);
    } else {
        out += "null";
    }
}

void indent(std::ostream& out, int depth) {
    for (int i = 0; i < depth; ++i) {
        out << "  ";
    }
}

// An object of plain values: on one line when it fits, else a member a line.
// `names` and `cells` pair up.
template <typename NameAt, typename CellAt>
void writeFlatObject(std::ostream& out, std::size_t count, const NameAt& nameAt,
                     const CellAt& cellAt, int depth) {
    std::vector<std::string> members;
    std::size_t oneLine = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::string member;
        appendString(member, nameAt(i));
        member += ": ";
        appendCell(member, cellAt(i));
        // The 2 is the comma and space before each member but the first: two members of 6
        // characters make 14.
        oneLine += member.size() + (i == 0 ? 0 : 2);
        members.push_back(std::move(member));
    }
    // At depth 1 the indent takes 2, so members and separators may add up to 76. An empty object
    // is {} at any depth.
    if (count == 0 || 2 * static_cast<std::size_t>(depth) + oneLine <= lineWidth) {
        out << '{';
        for (std::size_t i = 0; i < count; ++i) {
            out << (i == 0 ? "" : ", ") << members[i];
        }
        out << '}';
        return;
    }
    out << '{';
    for (std::size_t i = 0; i < count; ++i) {
        out << (i == 0 ? "\n" : ",\n");
        indent(out, depth + 1);
        out << members[i];
    }
    out << '\n';
    indent(out, depth);
    out << '}';
}

bool isFlat(const Fields& fields) {
    for (const Field& f : fields) {
        if (!std::holds_alternative<Cell>(f.value)) {
            return false;
        }
    }
    return true;
}

void writeRows(std::ostream& out, const Rows& rows, int depth) {
    out << '[';
    bool any = false;
    // Rows come one at a time and the last is not known in advance, so the separator goes before a
    // row. Each row needs at least as many cells as there are columns, since row[i] is not
    // checked.
    rows.each([&](const Rows::Row& row) {
        out << (any ? ",\n" : "\n");
        any = true;
        indent(out, depth + 1);
        writeFlatObject(
            out, rows.columns.size(),
            [&](std::size_t i) -> const std::string& { return rows.columns[i]; },
            [&](std::size_t i) -> const Cell& { return row[i]; }, depth + 1);
    });
    // Without rows the brackets stay together as [].
    if (any) {
        out << '\n';
        indent(out, depth);
    }
    out << ']';
}

void writeFields(std::ostream& out, const Fields& fields, int depth) {
    // Once isFlat holds, std::get<Cell> below cannot throw. An empty record counts as flat.
    if (isFlat(fields)) {
        writeFlatObject(
            out, fields.size(), [&](std::size_t i) -> const std::string& { return fields[i].name; },
            [&](std::size_t i) -> const Cell& { return std::get<Cell>(fields[i].value); }, depth);
        return;
    }
    out << '{';
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        out << (i == 0 ? "\n" : ",\n");
        indent(out, depth + 1);
        std::string key;
        appendString(key, f.name);
        out << key << ": ";
        if (const auto* cell = std::get_if<Cell>(&f.value)) {
            std::string text;
            appendCell(text, *cell);
            out << text;
        } else if (const auto* inner = std::get_if<Fields>(&f.value)) {
            writeFields(out, *inner, depth + 1);
        } else {
            writeRows(out, std::get<Rows>(f.value), depth + 1);
        }
    }
    out << '\n';
    indent(out, depth);
    out << '}';
}

}  // namespace

void printJson(std::ostream& out, const Record& record) {
    writeFields(out, record.fields(), 0);
    out << '\n';
}

}  // namespace kyvadlo
