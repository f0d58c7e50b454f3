/*
 * Writes results piece by piece at the cursor; only writeResultLine ends the line, once the value
 * is out.
 */
#include "dialogue/Output.h"

#include "text/NumberText.h"

namespace kyvadlo {

void writeRealFixed(Console& console, Real value) {
    console.writePrompt(formatRealFixed(value));
}

void writeResultLine(Console& console, std::string_view label, Real value) {
    console.writePrompt(label);
    writeRealFixed(console, value);
    console.writeLine();
}

}  // namespace kyvadlo
