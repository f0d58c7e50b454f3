#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Language.h"

namespace kyvadlo {

// The texts of the command line, each by its name, in every language of the
// messages: one row a text, one column a language, so that another language
// is another column. A text may hold {} where the words it is said with go
// (an option, a value), in order.

// The text of that name in the language; the name itself for a name the
// table lacks, so that a slip shows in the output (and in the tests).
std::string_view commandText(std::string_view name, Language language);

// The same with each {} replaced, in order, by the next of `words`.
std::string commandText(std::string_view name, Language language,
                        std::initializer_list<std::string_view> words);
std::string commandText(std::string_view name, Language language,
                        const std::vector<std::string>& words);

// The command line's texts in the one language it chose for its messages:
// what a command asks for its words, so that the language is chosen once.
class CommandWords {
public:
    explicit CommandWords(Language language = Language::english) : language_(language) {}

    Language language() const { return language_; }
    std::string operator()(std::string_view name) const {
        return std::string(commandText(name, language_));
    }
    std::string operator()(std::string_view name,
                           std::initializer_list<std::string_view> words) const {
        return commandText(name, language_, words);
    }

private:
    Language language_;
};

// Every name in the table, for the tests.
std::vector<std::string_view> commandTextNames();

}  // namespace kyvadlo
