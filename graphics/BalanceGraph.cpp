#include "graphics/BalanceGraph.h"

#include <cstdint>

#include "graphics/Palette.h"
#include "physics/PhysicalConstants.h"
#include "real/Real.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

constexpr std::uint8_t lastTick = 18;  // every 10 degrees, 10 to 180
const Real plotStep = 0.001;           // rad
const Real plotEnd = 3.0;              // rad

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

void drawAngleScale(Graphics& graphics, BalanceGraphResult& result) {
    for (result.tickCount = 1;; ++result.tickCount) {
        const int degrees = 10 * result.tickCount;
        const Real fi = (Real::checked(degrees) / Real(180)) * pi;
        result.labelText = formatInteger(degrees);
        const std::int32_t tick = column(fi) + 10;
        graphics.line(toCoordinate(tick), 48, toCoordinate(tick), 52);
        graphics.textAt(toCoordinate(column(fi) + 5), 40, result.labelText);
        if (result.tickCount == lastTick) {
            break;
        }
    }
}

void drawCurves(Graphics& graphics, const BalanceCoefficients& c, BalanceGraphResult& result) {
    Real fi = 0;
    do {
        // The running sum is held as the program's 40-bit reals hold it: so
        // its 3000th step, not the 3001st of a double, is the first past 3.0.
        fi = roundToSignificand40(fi + plotStep);
        graphics.setColour(colour::white);
        graphics.line(0, 50, 640, 50);
        graphics.line(20, 0, 20, 480);
        result.labelText = formatInteger(0);
        graphics.textAt(2, 40, result.labelText);
        const std::int16_t x = toCoordinate(std::int64_t{column(fi)} + 20);
        const Real right = (Real(20) * c.k3) * exp((Real(-2) * c.b) * fi);
        graphics.putPixel(x, rowOfScaled(right), colour::yellow);
        const Real left = (c.k1 * sin(fi) - c.k2 * cos(fi)) * Real(20);
        graphics.putPixel(x, rowOfScaled(left), colour::lightCyan);
    } while (!(fi > plotEnd));
    result.lastAngle = fi;
}

}  // namespace

BalanceGraphResult drawBalanceGraph(Graphics& graphics, const BalanceCoefficients& c) {
    BalanceGraphResult result;
    graphics.detect(result.graphicsDriver, result.graphicsMode);
    graphics.initialise(result.graphicsDriver, result.graphicsMode, " ");
    drawAngleScale(graphics, result);
    drawCurves(graphics, c, result);
    return result;
}

Framebuffer balanceGraphPicture(const BalanceCoefficients& c) {
    Graphics graphics({framebufferOnlyCandidate()});
    drawBalanceGraph(graphics, c);
    return graphics.frame();
}

}  // namespace kyvadlo
