#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/CommandTexts.h"

namespace kyvadlo {

// The ways a command ends early. The command line catches them and turns
// them into the message on standard error, worded in the user's language,
// and the exit status. Each holds its message by the names of its texts
// (CommandMessage), so that no command needs to know the language.

// The command line itself is wrong: an unknown option, a missing or
// malformed value. Status 2, with a hint to the help.
struct UsageError {
    // What is wrong, naming the option and the value.
    CommandMessage message;
};

// The usage error of the text of that name, with the words for its places.
inline UsageError usageError(std::string_view text, std::vector<CommandMessage> words = {}) {
    return UsageError{CommandMessage::text(text, std::move(words))};
}

// A computation or the parameter file failed with a run-time error code,
// which is also the exit status.
struct CommandFailure {
    int code;
    CommandMessage message;  // what happened
};

// The run ended in a way its status tells: the user's break, a signal, the
// terminal lost, or no display for a picture (then with a message).
struct CommandExit {
    int status;
    CommandMessage message;  // for standard error; empty: nothing to add
};

inline constexpr int exitUsage = 2;

}  // namespace kyvadlo
