#pragma once

// Keys as an xterm sends them, typed answers, and bytes shown readably in a
// failure message: for every test that types into the program, in-process or
// in a pseudo-terminal, and for the fuzz targets.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kyvadlo {

inline const std::string enter = "\r";
inline const std::string pageUp = "\x1b[5~";
inline const std::string pageDown = "\x1b[6~";
inline const std::string ctrlC = "\x03";

// Answers typed one after another, each ended with Enter.
inline std::string answers(std::initializer_list<std::string_view> typed) {
    std::string keys;
    for (std::string_view answer : typed) {
        keys.append(answer);
        keys += enter;
    }
    return keys;
}

// The keys typed `count` times.
inline std::string times(int count, std::string_view keys) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        all.append(keys);
    }
    return all;
}

// The bytes with everything but printable ASCII (and `quote` and the
// backslash) as \xNN, so that a failure message shows what was typed.
inline std::string escapedBytes(std::string_view bytes, char quote = '\0') {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127 && c != '\\' && (quote == '\0' || ch != quote)) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace kyvadlo
