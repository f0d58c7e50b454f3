#pragma once

#include <optional>
#include <string_view>

#include "real/Real.h"

namespace kyvadlo {

// The character between the whole and the fractional digits of a number.
enum class DecimalMark {
    point,  // 56.5
    comma,  // 56,5, as Czech users write it
};

// The mark a number's text uses: comma if it holds a comma, point if it
// holds a point, none if it holds neither (a whole number).
std::optional<DecimalMark> decimalMarkOf(std::string_view text);

// One number in the forms that the dialogue's number reader takes, with
// `mark` between the whole and the fractional digits. Blanks around it are
// allowed; the other mark, a second token, a control character or a token
// longer than the reader takes are not. nullopt when it is no such number.
std::optional<Real> readDecimalNumber(std::string_view text, DecimalMark mark);

// The same with either mark, as the command line takes numbers: "56.5" and
// "56,5" are the same number, "5,6.7" is none.
std::optional<Real> readNumberWithEitherMark(std::string_view text);

}  // namespace kyvadlo
