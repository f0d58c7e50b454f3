#pragma once

#include <string>
#include <string_view>

#include "console/Console.h"
#include "real/RunTimeError.h"
#include "texts/Edition.h"

namespace kyvadlo {

// What the end of a run does outside the console: only the program's entry
// point knows the terminal under it and where the last message goes.
class RunEnding {
public:
    virtual ~RunEnding() = default;

    // Gives the terminal its modes back; with `discardInput` the keys typed
    // and not read yet go too. Only the first call acts.
    virtual void restore(bool discardInput) = 0;
    // From now on a signal only cuts the last message short: the status is
    // decided.
    virtual void holdStatus(int status) = 0;
    // The last message of a run-time error, "Runtime error NNN at WHERE."
    // with its line end, where the user reads it.
    virtual void writeLastMessage(std::string_view message) = 0;
    // A complaint for standard error, its line end included.
    virtual void complain(std::string_view message) = 0;
};

// "Runtime error NNN at WHERE.\r\n" in the edition's words; a translation
// adds a line that says what went wrong and what to type instead.
std::string runTimeErrorMessage(const RunTimeError& e, Edition edition = Edition::original);

// Runs the dialogue in the edition and closes the console; the status of the
// way out.
int runDialogueToEnd(Console& console, RunEnding& ending, Edition edition = Edition::original);

}  // namespace kyvadlo
