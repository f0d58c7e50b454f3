#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "texts/Edition.h"
#include "texts/Language.h"

namespace kyvadlo {

// How the dialogue is to run when the command line names no command. An
// option of the command line that changes the dialogue sets a field here.
struct DialogueOptions {
    bool plain = false;  // --plain: the dialogue as a stream of lines
    // --lang or KYVADLO_LANG: the wording of the dialogue; the original unless chosen.
    Edition edition = Edition::original;
    // The words of a command's text results: --lang, KYVADLO_LANG or the
    // locale's language; the original's labels unless set.
    Edition resultsEdition = Edition::original;
};

// The command line without the program's name. nullopt: run the dialogue
// (no arguments at all, or only options of the dialogue); otherwise what was
// asked is done, results on `out`, messages on `err`, and the value is the
// exit status: 0, 2 for a usage error, or a run-time error's code.
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err, Language language, DialogueOptions& dialogue);

// The same with the given commands in place of allCommands().
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err, Language language, DialogueOptions& dialogue,
                                  std::vector<std::unique_ptr<Command>> commands);

// The same for main: argv, the standard streams and the locale's language.
std::optional<int> runCommandLine(int argc, char** argv, DialogueOptions& dialogue);

}  // namespace kyvadlo
