#include "printer/FullPrecision.h"

#include <array>
#include <charconv>

namespace kyvadlo {

std::string fullPrecision(double value) {
    // The longest shortest form of a double has 24 characters.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // cannot fail: the buffer holds any double
    return std::string(buffer.data(), end);
}

}  // namespace kyvadlo
