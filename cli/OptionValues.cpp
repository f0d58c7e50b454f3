#include "cli/OptionValues.h"

#include <cstddef>
#include <string_view>

#include "cli/CommandErrors.h"
#include "real/RunTimeError.h"
#include "text/NumberText.h"
#include "text/StringSource.h"

namespace kyvadlo {

namespace {

// The reader takes at most this many characters of a token and, at the
// console, drops the rest of the line; an option's value is refused instead.
constexpr std::size_t longestToken = 64;

[[noreturn]] void notANumber(const std::string& option, std::string_view text, Language language) {
    throw UsageError{option + ": '" + std::string(text) + "' " +
                     pick(language, "is not a number", "neni cislo")};
}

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

Real readOptionReal(const std::string& option, const std::string& text, Language language) {
    const std::string_view token = trimBlanks(text);
    // The reader would skip a second token or a line end silently and give 0
    // for nothing at all; here each of those is a mistake.
    if (token.empty() || token.size() > longestToken) {
        notANumber(option, text, language);
    }
    for (const char c : token) {
        if (static_cast<unsigned char>(c) <= 32) {
            notANumber(option, text, language);
        }
    }
    StringSource in(token);
    try {
        return readReal(in);
    } catch (const RunTimeError&) {
        notANumber(option, text, language);
    }
}

std::vector<Real> readOptionRealList(const std::string& option, const std::string& text,
                                     Language language) {
    std::vector<Real> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        values.push_back(readOptionReal(option, text.substr(start, comma - start), language));
        if (comma == std::string::npos) {
            return values;
        }
        start = comma + 1;
    }
}

}  // namespace kyvadlo
