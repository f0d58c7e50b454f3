#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/CommandTexts.h"

namespace kyvadlo {

// The ways a command ends early. The command line catches both and turns
// them into the message on standard error and the exit status.

// The command line itself is wrong: an unknown option, a missing or
// malformed value. Status 2, with a hint to the help.
struct UsageError {
    // What is wrong in words, naming the option and the value; before a
    // named text, the words that lead it ("--style: 'x' ").
    std::string message;
    // The name of the text that says it in the table of texts and the words
    // for its places (the option, the value), which the command line words
    // in the user's language; empty when `message` says it all.
    std::string text = {};
    std::vector<std::string> words = {};
};

// The usage error of the text of that name, with the words for its places.
inline UsageError usageError(std::string_view text, std::vector<std::string> words = {}) {
    return UsageError{{}, std::string(text), std::move(words)};
}

// What a usage error says in `language`.
inline std::string usageErrorText(const UsageError& e, Language language) {
    return e.text.empty() ? e.message : e.message + commandText(e.text, language, e.words);
}

// A computation or the parameter file failed with a run-time error code,
// which is also the exit status.
struct CommandFailure {
    int code;
    std::string message;  // what happened, in words
};

// The run ended in a way its status tells: the user's break, a signal, the
// terminal lost, or no display for a picture (then with a message).
struct CommandExit {
    int status;
    std::string message;  // for standard error; empty: nothing to add
};

inline constexpr int exitUsage = 2;

}  // namespace kyvadlo
