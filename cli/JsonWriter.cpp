/*
 * Writes a tree of JSON values as indented text. write starts at depth 0; writeAt prints plain
 * values itself and passes objects and arrays to writeContainer, which picks the layout and prints
 * the brackets, while writeItems prints what lies between them and calls writeAt for each item.
 * The depth passed down sets the indent and counts against the line width.
 */
#include "cli/JsonWriter.h"

#include <sstream>

#include "cli/FullPrecision.h"

namespace kyvadlo {

namespace {

// Keys and strings of this program are plain ASCII; quotes, backslashes
// and control characters are escaped all the same.
void writeString(std::ostream& out, const std::string& text) {
    static constexpr char hex[] = "0123456789abcdef";
    out << '"';
    for (const char c : text) {
        // char may be signed; without the cast a byte above 127 could be negative and pass for a
        // control character.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (u < 0x20) {
            out << "\\u00" << hex[u >> 4] << hex[u & 15];
        } else {
            out << c;
        }
    }
    out << '"';
}

// The widest line that a flat object or array is written on whole.
constexpr std::size_t lineWidth = 78;

void indent(std::ostream& out, int depth) {
    for (int i = 0; i < depth; ++i) {
        out << "  ";
    }
}

}  // namespace

// True when no item is itself an object or array. An empty container is flat too.
bool Json::isFlat() const {
    if (const auto* members = std::get_if<Members>(&value_)) {
        for (const auto& [key, value] : *members) {
            if (!value.isScalar()) {
                return false;
            }
        }
    }
    if (const auto* elements = std::get_if<Elements>(&value_)) {
        for (const Json& value : *elements) {
            if (!value.isScalar()) {
                return false;
            }
        }
    }
    return true;
}

bool Json::isScalar() const {
    return !std::holds_alternative<Members>(value_) && !std::holds_alternative<Elements>(value_);
}

void Json::write(std::ostream& out) const {
    writeAt(out, 0);
    out << '\n';
}

void Json::writeAt(std::ostream& out, int depth) const {
    if (std::holds_alternative<std::monostate>(value_)) {
        out << "null";
    } else if (const auto* number = std::get_if<double>(&value_)) {
        out << fullPrecision(*number);
    } else if (const auto* flag = std::get_if<bool>(&value_)) {
        out << (*flag ? "true" : "false");
    } else if (const auto* text = std::get_if<std::string>(&value_)) {
        writeString(out, *text);
    } else {
        writeContainer(out, depth);
    }
}

// Only for an object or array: for any other value both pointers are null and the count would read
// through one.
void Json::writeContainer(std::ostream& out, int depth) const {
    const auto* members = std::get_if<Members>(&value_);
    const auto* elements = std::get_if<Elements>(&value_);
    const std::size_t count = members != nullptr ? members->size() : elements->size();
    // A flat container stays on one line while that line fits the width.
    bool oneLine = isFlat();
    if (oneLine && count > 0) {
        std::ostringstream line;
        // A trial run into a string measures the items on one line. At depth 1 the indent takes 2
        // characters, so up to 76 characters of items still fit.
        writeItems(line, depth, true);
        oneLine = 2 * depth + line.str().size() <= lineWidth;
    }
    out << (members != nullptr ? '{' : '[');
    writeItems(out, depth, oneLine);
    // In the broken layout the closing bracket gets its own line at the container's own depth. An
    // empty container skips this and comes out as {} or [].
    if (!oneLine && count > 0) {
        out << '\n';
        indent(out, depth);
    }
    out << (members != nullptr ? '}' : ']');
}

void Json::writeItems(std::ostream& out, int depth, bool oneLine) const {
    const auto* members = std::get_if<Members>(&value_);
    const auto* elements = std::get_if<Elements>(&value_);
    const std::size_t count = members != nullptr ? members->size() : elements->size();
    for (std::size_t i = 0; i < count; ++i) {
        // The comma goes before every item but the first, so none trails the last one.
        out << (i == 0 ? "" : ",");
        if (oneLine) {
            out << (i == 0 ? "" : " ");
        } else {
            out << '\n';
            indent(out, depth + 1);
        }
        if (members != nullptr) {
            writeString(out, (*members)[i].first);
            out << ": ";
            (*members)[i].second.writeAt(out, depth + 1);
        } else {
            (*elements)[i].writeAt(out, depth + 1);
        }
    }
}

Json parametersJson(const PendulumParameters& p) {
    return Json::object(
        {{"ms", p.ms.value()}, {"mk", p.mk.value()}, {"r", p.r.value()}, {"l", p.l.value()}});
}

}  // namespace kyvadlo
