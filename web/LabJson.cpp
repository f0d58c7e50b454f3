/*
 * Appends JSON to one string, with a single flag deciding whether the next value needs a comma.
 * Values and opening brackets pass through separate(), which reads and clears that flag. Nesting
 * is not checked: callers must pair opens with closes and follow each key with one value.
 */
#include "web/LabJson.h"

#include <array>
#include <cstdio>

#include "text/NumberText.h"

namespace kyvadlo {

void LabJson::separate() {
    if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

LabJson& LabJson::open() {
    separate();
    out_ += '{';
    first_ = true;
    return *this;
}

LabJson& LabJson::close() {
    out_ += '}';
    // Even an empty object counts as a value in its parent, so a following sibling needs a comma.
    first_ = false;
    return *this;
}

LabJson& LabJson::openArray() {
    separate();
    out_ += '[';
    first_ = true;
    return *this;
}

LabJson& LabJson::closeArray() {
    out_ += ']';
    first_ = false;
    return *this;
}

LabJson& LabJson::member(std::string_view key) {
    text(key);
    out_ += ':';
    // text() already wrote any comma before the key; this prevents another after the colon, giving
    // {"a":1,"b":2}.
    first_ = true;
    return *this;
}

LabJson& LabJson::number(double value) {
    separate();
    out_ += shortestText(value);
    return *this;
}

LabJson& LabJson::number(const std::optional<double>& value) {
    // An empty optional still writes a value, so a preceding key is never left bare.
    return value ? number(*value) : null();
}

LabJson& LabJson::flag(bool value) {
    separate();
    out_ += value ? "true" : "false";
    return *this;
}

LabJson& LabJson::text(std::string_view value) {
    separate();
    out_ += '"';
    // Without the unsigned cast below, UTF-8 bytes from 0x80 up would be negative where char is
    // signed, and be escaped as control characters.
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            out_ += escaped.data();
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    return *this;
}

LabJson& LabJson::null() {
    separate();
    out_ += "null";
    return *this;
}

}  // namespace kyvadlo
