#pragma once

#include <cstdint>
#include <string_view>

#include "console/Console.h"
#include "dialogue/RunState.h"
#include "real/Real.h"

namespace kyvadlo {

// The three kinds of typed answer. Each names its own failure: a malformed
// answer is reported at the reader's name.

// An a/n answer: its first character (location "readAnswerLetter").
unsigned char readLetterAnswer(Console& console);

// A menu answer, 0 to 255 (location "readMenuNumber").
std::uint8_t readMenuAnswer(Console& console);

// Writes the prompt, then reads a real typed after it (location "readReal").
Real readRealAnswer(Console& console, std::string_view prompt);

// One screen of the dialogue, run under its name: a failure inside it that
// names no operation of its own is reported at `where`.
using ScreenStep = void(Console& console, RunState& state);
void runScreen(const char* where, ScreenStep* screen, Console& console, RunState& state);

}  // namespace kyvadlo
