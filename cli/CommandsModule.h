#pragma once

// The command line as a module of its own (kyvadlo-commands.so), which the
// program loads only when it is given words: the dialogue, what most runs
// are, then neither loads nor sets up the command line, its parser and the
// stream library under it. The module's one entry point, with C linkage so
// that the program finds it by name:
//
//   int kyvadloRunCommandLine(int argc, char** argv, int* plain)
//
// runs what the words ask for and gives the exit status (see
// runCommandLine), or -1 when the dialogue is to run, with *plain set to 1
// for the dialogue as a stream of lines and 0 for the screen.

namespace kyvadlo {

inline constexpr const char* commandsModuleName = "kyvadlo-commands.so";
inline constexpr const char* commandsEntryName = "kyvadloRunCommandLine";
using CommandsEntry = int (*)(int argc, char** argv, int* plain);
inline constexpr int runTheDialogue = -1;

}  // namespace kyvadlo
