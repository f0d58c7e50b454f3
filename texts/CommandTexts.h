#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Language.h"
#include "texts/Translations.h"

namespace kyvadlo {

// The texts of the command line, each by its name, in every language of the
// messages: the English in the program's table, each language's translation
// in its PO file (po/*.po). A text may hold {} where the words it is said
// with go (an option, a value), in order.

// The text of that name in the language; the name itself for a name the
// table lacks, so that a slip shows in the output (and in the tests).
std::string_view commandText(std::string_view name, Language language);

// The same with each {} replaced, in order, by the next of `words`.
std::string commandText(std::string_view name, Language language,
                        std::initializer_list<std::string_view> words);
std::string commandText(std::string_view name, Language language,
                        const std::vector<std::string>& words);

// A message of the command line before it is worded, so that the code that
// finds a fault need not know the language and the one place that says it
// does: words as they are (an option, a value, a file's name) and texts of
// the table by name, one after another; a text's words are messages too,
// so that a text may hold another ("standard input" as a file's name).
class CommandMessage {
public:
    CommandMessage() = default;
    // A word as it is. A text of the table is CommandMessage::text(name),
    // never the bare name.
    CommandMessage(std::string word);
    CommandMessage(const char* word) : CommandMessage(std::string(word)) {}

    // The text of that name with `words` in its {}, in order.
    static CommandMessage text(std::string_view name, std::vector<CommandMessage> words = {});

    // This message followed by `next`.
    CommandMessage& operator+=(const CommandMessage& next);
    friend CommandMessage operator+(CommandMessage first, const CommandMessage& next) {
        first += next;
        return first;
    }

    bool empty() const { return parts_.empty(); }
    // What it says in the language.
    std::string in(Language language) const;

private:
    struct Part {
        std::string word;  // a word as it is, when `name` is empty
        std::string name;
        std::vector<CommandMessage> words;
    };
    std::vector<Part> parts_;
};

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

// The texts that a translation holds, for the check of the translations.
std::vector<TranslatableText> translatableCommandTexts();

}  // namespace kyvadlo
