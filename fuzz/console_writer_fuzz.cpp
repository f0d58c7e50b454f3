// Any text through the console's writing operations, on terminals of any
// size: the cursor stays on the screen, and what the painter sends is only
// its own escape sequences and printable characters, which make on the
// terminal exactly the picture of the screen model.

#include <cstdint>
#include <string>

#include "console/Console.h"
#include "fuzz/ConsoleRig.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kyvadlo;
    fuzz::FuzzInput input(data, size);
    fuzz::ConsoleRig rig(input);
    Console& console = rig.console();
    while (!input.empty()) {
        switch (input.below(8)) {
            case 0:
                console.clearScreen();
                break;
            case 1:
            case 2:
            case 3:
                console.writeLine(input.chunk(255));
                break;
            case 4:
                // Several writes between paints: the painter sends only the
                // difference.
                console.writePrompt(input.chunk(255));
                console.writePrompt(input.chunk(255));
                break;
            case 5:
                console.repaintAll();
                break;
            default:
                console.writePrompt(input.chunk(255));
                break;
        }
        rig.paintAndCheck();
    }
    console.close();
    rig.check();
    return 0;
}
