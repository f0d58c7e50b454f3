/*
 * Reads the numbers typed as option values and turns whatever is not a number into a usage error
 * that names the option. Single values and lists go through the same reader, so an item of a list
 * may take the same forms as a value on its own.
 */
#include "cli/OptionValues.h"

#include <CLI/CLI.hpp>
#include <cstddef>
#include <optional>
#include <string_view>

#include "analysis/DecimalNumber.h"
#include "cli/CommandErrors.h"

namespace kyvadlo {

namespace {

[[noreturn]] void notANumber(const std::string& option, std::string_view text) {
    throw usageError("usage.not_a_number", {option, std::string(text)});
}

bool separatesItems(char c) {
    return c == ' ' || c == '\t' || c == ';';
}

}  // namespace

Real readOptionReal(const std::string& option, const std::string& text) {
    const std::optional<Real> value = readNumberWithEitherMark(text);
    if (!value) {
        notANumber(option, text);
    }
    return *value;
}

std::vector<Real> readOptionRealList(const std::string& option,
                                     const std::vector<std::string>& texts) {
    std::vector<Real> values;
    for (const std::string& text : texts) {
        // Remembered so that a value made of separators alone, such as " ; ", is noticed below: it
        // adds no number and is refused, not passed over.
        const std::size_t before = values.size();
        std::size_t start = 0;
        while (start < text.size()) {
            if (separatesItems(text[start])) {
                ++start;
                continue;
            }
            // In "56,5; 56,7" end stops at index 4 and "56,5" is read; the semicolon and the blank
            // are then skipped one by one, and the second number runs from 6 to the end.
            std::size_t end = start;
            while (end < text.size() && !separatesItems(text[end])) {
                ++end;
            }
            values.push_back(readOptionReal(option, text.substr(start, end - start)));
            start = end;
        }
        if (values.size() == before) {
            notANumber(option, text);
        }
    }
    return values;
}

void requireGiven(const CLI::Option& option, const std::string& command) {
    if (option.count() == 0) {
        throw usageError("usage.required",
                         {command, option.get_name() + " " + option.get_type_name()});
    }
}

}  // namespace kyvadlo
