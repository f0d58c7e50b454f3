#pragma once

#include <optional>

#include "physics/PendulumParameters.h"
#include "physics/Swing.h"
#include "real/Real.h"

namespace kyvadlo {

// What the swing command reports as numbers for one shot.
struct SwingReport {
    SwingModels models;
    // Each pendulum's first swing; none when it has no end within the search.
    std::optional<FirstSwing> withoutDrag;
    std::optional<FirstSwing> withDrag;
    // The first root of the balance equation (the dialogue's result with
    // drag), rad; none when the pendulum with drag goes over the top.
    std::optional<double> balanceRoot;
    // |largest deflection with drag| - balanceRoot, rad; none when either
    // is none.
    std::optional<double> difference;
};

// The swing's numbers by the program's checked arithmetic; a fault of the
// formulas stops it with the RunTimeError of the failing operation.
SwingReport computeSwingReport(const PendulumParameters& p, Real vs);

// The time a sampled swing ends at when not told: when both pendulums have
// ended their first swing (at the largest deflection or the top), as far as
// the search looked for one that never does.
double firstSwingsEnd(const SwingModels& models);

}  // namespace kyvadlo
