#include "analysis/DecimalNumber.h"

#include <cstddef>
#include <string>

#include "real/RunTimeError.h"
#include "text/NumberText.h"
#include "text/StringSource.h"

namespace kyvadlo {

namespace {

// The reader takes at most this many characters of a token and would leave
// the rest unread; a longer number is refused instead.
constexpr std::size_t longestToken = 64;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<DecimalMark> decimalMarkOf(std::string_view text) {
    if (text.find(',') != std::string_view::npos) {
        return DecimalMark::comma;
    }
    if (text.find('.') != std::string_view::npos) {
        return DecimalMark::point;
    }
    return std::nullopt;
}

std::optional<Real> readDecimalNumber(std::string_view text, DecimalMark mark) {
    const std::string_view token = trimBlanks(text);
    // The reader would skip a second token or a line end silently and give 0
    // for nothing at all; here each of those is a mistake.
    if (token.empty() || token.size() > longestToken) {
        return std::nullopt;
    }
    std::string own(token);
    const char other = mark == DecimalMark::comma ? '.' : ',';
    for (char& c : own) {
        if (static_cast<unsigned char>(c) <= 32 || c == other) {
            return std::nullopt;
        }
        if (c == ',') {
            c = '.';
        }
    }
    StringSource in(own);
    try {
        return readReal(in);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

std::optional<Real> readNumberWithEitherMark(std::string_view text) {
    return readDecimalNumber(text, decimalMarkOf(text).value_or(DecimalMark::point));
}

}  // namespace kyvadlo
