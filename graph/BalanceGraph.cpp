#include "graph/BalanceGraph.h"

#include <cstdint>

#include "dialogue/text/NumberText.h"
#include "graph/Backends.h"
#include "graph/Palette.h"
#include "model/real/Real.h"

namespace kyvadlo {

namespace {

constexpr std::uint8_t tickCount = 18;  // every 10 degrees, 10 to 180
const Real pi = 3.14159265358979;
const Real plotStep = 0.001;  // rad
const Real plotEnd = 3.0;     // rad

// A coordinate reaches the graphics layer as the low 16 bits of its 32-bit
// value, so a point far off the screen can wrap back onto it.
std::int16_t toCoordinate(std::int64_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

// Columns: 200 pixels per radian.
std::int32_t column(Real fi) {
    return trunc32(Real(200) * fi);
}

// Rows: 20 pixels per unit of value, larger values higher up; only
// -34 < v <= -10 lands on the screen.
std::int16_t rowOfScaled(Real twentyTimesV) {
    return toCoordinate(-200 - std::int64_t{trunc32(twentyTimesV)});
}

void drawAngleScale(Graphics& graphics, RunState& state) {
    for (state.menuChoice = 1;; ++state.menuChoice) {
        const int degrees = 10 * state.menuChoice;
        state.fi = (Real(degrees) / Real(180)) * pi;
        state.labelText = formatInteger(degrees);
        const std::int32_t tick = column(state.fi) + 10;
        graphics.line(toCoordinate(tick), 48, toCoordinate(tick), 52);
        graphics.textAt(toCoordinate(column(state.fi) + 5), 40, state.labelText);
        if (state.menuChoice == tickCount) {
            break;
        }
    }
}

void drawCurves(Graphics& graphics, RunState& state) {
    const BalanceCoefficients& c = state.coefficients;
    state.fi = 0;
    do {
        // The running sum is held as the program's 40-bit reals hold it: so
        // its 3000th step, not the 3001st of a double, is the first past 3.0.
        state.fi = roundToSignificand40(state.fi + plotStep);
        graphics.setColour(colour::white);
        graphics.line(0, 50, 640, 50);
        graphics.line(20, 0, 20, 480);
        state.labelText = formatInteger(0);
        graphics.textAt(2, 40, state.labelText);
        const std::int16_t x = toCoordinate(std::int64_t{column(state.fi)} + 20);
        const Real right = (Real(20) * c.k3) * exp((Real(-2) * c.b) * state.fi);
        graphics.putPixel(x, rowOfScaled(right), colour::yellow);
        const Real left = (c.k1 * sin(state.fi) - c.k2 * cos(state.fi)) * Real(20);
        graphics.putPixel(x, rowOfScaled(left), colour::lightCyan);
    } while (!(state.fi > plotEnd));
}

// Pauses first, so the picture stays at least 50 ms. A key in the terminal
// (or a break there) stays for the console to deal with.
void waitForKeyOrDismissal(Console& console, Graphics& graphics) {
    graphics.refresh();
    do {
        console.pauseMs(50);
    } while (!graphics.pollDismissed() && !console.isKeyWaiting());
}

}  // namespace

void drawBalanceGraph(Graphics& graphics, RunState& state) {
    graphics.detect(state.graphicsDriver, state.graphicsMode);
    graphics.initialise(state.graphicsDriver, state.graphicsMode, " ");
    drawAngleScale(graphics, state);
    drawCurves(graphics, state);
}

void showBalanceGraph(Console& console, RunState& state, Graphics& graphics) {
    // What the dialogue wrote stays readable in the terminal behind the picture.
    console.paint();
    drawBalanceGraph(graphics, state);
    waitForKeyOrDismissal(console, graphics);
    graphics.close();
    console.clearScreen();
}

void showBalanceGraph(Console& console, RunState& state) {
    Graphics graphics(presentationBackends(console));
    showBalanceGraph(console, state, graphics);
}

}  // namespace kyvadlo
