#pragma once

#include <optional>

namespace kyvadlo {

// A stream of 8-bit characters that the number readers take from: the
// console's typed lines or the bytes of a text file. One reader serves both.
class CharSource {
public:
    virtual ~CharSource() = default;
    // The next character, without taking it; nullopt at the end of the data.
    // The console never reaches an end: it has the user type another line.
    virtual std::optional<unsigned char> peek() = 0;
    // Takes the character that peek() returned.
    virtual void take() = 0;
};

}  // namespace kyvadlo
