#pragma once

#include <cstdint>
#include <string>

#include "graphics/Graphics.h"
#include "physics/Coefficients.h"
#include "real/Real.h"

namespace kyvadlo {

// What drawing the balance graph leaves behind for the dialogue to record.
struct BalanceGraphResult {
    std::int16_t graphicsDriver = 0;  // as detection reported it
    std::int16_t graphicsMode = 0;    // as detection reported it
    Real lastAngle;                   // the plot angle after the last step, rad
    std::string labelText;            // the last label drawn ("0")
    std::uint8_t tickCount = 0;       // the scale's counter after its last tick (18)
};

// Opens graphics and draws the angle scale, the axes and both sides of the
// balance equation over 0.001 .. 3.0 rad. Throws RunTimeError on an
// arithmetic fault and GraphicsNotInitialized at the first drawing operation
// when graphics did not open.
BalanceGraphResult drawBalanceGraph(Graphics& graphics, const BalanceCoefficients& c);

// The balance graph alone, drawn on graphics that show nothing: the picture
// exactly as the dialogue shows it.
Framebuffer balanceGraphPicture(const BalanceCoefficients& c);

}  // namespace kyvadlo
