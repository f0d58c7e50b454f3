#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "text/CharSource.h"

namespace kyvadlo {

class Screen;

// Typed lines as a character source: a new line is typed, with its echo on
// the screen, only when the previous one is used up, so the source never
// ends. Enter ends a line, Backspace takes back the last character; the
// other control codes and the keys without a character add nothing.
class LineInput : public CharSource {
public:
    // `nextKeyCode` waits for a key and gives its code as the console's
    // getKeyCode does (0 and then the scan code for a key without a
    // character).
    LineInput(std::function<unsigned char()> nextKeyCode, Screen& echo)
        : nextKeyCode_(std::move(nextKeyCode)), echo_(echo) {}

    std::optional<unsigned char> peek() override {
        while (pos_ >= line_.size()) {
            typeLine();
        }
        return static_cast<unsigned char>(line_[pos_]);
    }
    void take() override { ++pos_; }

    // The most characters a line holds; later ones are not taken.
    static constexpr std::size_t longestLine = 126;

private:
    void typeLine();

    std::function<unsigned char()> nextKeyCode_;
    Screen& echo_;
    std::string line_;
    std::size_t pos_ = 0;
};

}  // namespace kyvadlo
