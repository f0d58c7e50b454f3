#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/CharSource.h"

namespace kyvadlo {

// Characters from a string, ending where the string ends.
class StringSource : public CharSource {
public:
    explicit StringSource(std::string_view text) : text_(text) {}

    std::optional<unsigned char> peek() override {
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        return static_cast<unsigned char>(text_[pos_]);
    }
    void take() override { ++pos_; }

    // What has not been taken yet.
    std::string_view rest() const { return std::string_view(text_).substr(pos_); }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace kyvadlo
