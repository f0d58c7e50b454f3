#include "dialogue/GraphScreen.h"

#include "display/Backends.h"
#include "graphics/BalanceGraph.h"

namespace kyvadlo {

namespace {

// Pauses first, so the picture stays at least 50 ms. A key in the terminal
// (or a break there) stays for the console to deal with.
void waitForKeyOrDismissal(Console& console, Graphics& graphics) {
    graphics.refresh();
    do {
        console.pauseMs(50);
    } while (!graphics.pollDismissed() && !console.isKeyWaiting());
}

}  // namespace

void showBalanceGraph(Console& console, RunState& state, Graphics& graphics) {
    // What the dialogue wrote stays readable in the terminal behind the picture.
    console.paint();
    const BalanceGraphResult drawn = drawBalanceGraph(graphics, state.coefficients);
    state.fi = drawn.lastAngle;
    state.labelText = drawn.labelText;
    state.menuChoice = drawn.tickCount;
    waitForKeyOrDismissal(console, graphics);
    graphics.close();
    console.clearScreen();
}

void showBalanceGraph(Console& console, RunState& state) {
    Graphics graphics(presentationBackends(console));
    showBalanceGraph(console, state, graphics);
}

}  // namespace kyvadlo
