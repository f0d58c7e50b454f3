// The language of the messages follows the locale variables as gettext
// reads them.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "texts/Language.h"

namespace kyvadlo {
namespace {

TEST(Language, FollowsTheLocaleVariablesInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        Language expected;
    };
    const std::vector<Case> cases = {
        {{}, Language::english},
        {{{"LANG", "cs_CZ.UTF-8"}}, Language::czech},
        {{{"LANG", "cs"}}, Language::czechPlain},         // no character set: ASCII
        {{{"LANG", "csb_PL.UTF-8"}}, Language::english},  // Kashubian is not Czech
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "cs_CZ"}}, Language::czech},
        {{{"LC_MESSAGES", "cs_CZ"}, {"LC_ALL", "en_GB.UTF-8"}}, Language::english},
        {{{"LC_ALL", "cs_CZ@euro"}}, Language::czechPlain},
        {{{"LANG", "cs_CZ.ISO-8859-2"}}, Language::czechPlain},
        {{{"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LC_CTYPE", "C"}}, Language::czechPlain},
        {{{"LANGUAGE", "cs:en"}, {"LC_ALL", "en_US.UTF-8"}}, Language::czech},
        // The first preference counts, here a language without a translation.
        {{{"LANGUAGE", "xx:cs"}, {"LANG", "cs_CZ.UTF-8"}}, Language::english},
        {{{"LANGUAGE", ""}, {"LANG", "cs_CZ.UTF-8"}}, Language::czech},  // empty counts as unset
        {{{"LANG", "en_US"}}, Language::english},  // English has no letters to make plain
        {{{"LANG", "en_GB.UTF-8"}}, Language::english},
    };
    for (const Case& c : cases) {
        const Language language =
            languageFromEnvironment([&](const char* name) -> std::optional<std::string> {
                const auto it = c.environment.find(name);
                if (it == c.environment.end()) {
                    return std::nullopt;
                }
                return it->second;
            });
        std::string described;
        for (const auto& [name, value] : c.environment) {
            described += name + "=" + value + " ";
        }
        EXPECT_EQ(language, c.expected) << described;
    }
}

}  // namespace
}  // namespace kyvadlo
