#include "texts/Language.h"

#include <cstdlib>
#include <string_view>

namespace kyvadlo {

namespace {

// "cs", "cs_CZ", "cs_CZ.UTF-8", "cs@euro": the language part is "cs".
bool namesCzech(std::string_view locale) {
    if (locale.substr(0, 2) != "cs") {
        return false;
    }
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace

Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = lookup(name);
        if (!value || value->empty()) {
            continue;
        }
        // LANGUAGE is a list of preferences; the first one counts.
        const std::string_view first = std::string_view(*value).substr(0, value->find(':'));
        return namesCzech(first) ? Language::czech : Language::english;
    }
    return Language::english;
}

Language languageOfEnvironment() {
    return languageFromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    });
}

}  // namespace kyvadlo
