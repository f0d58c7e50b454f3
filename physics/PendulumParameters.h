#pragma once

#include "real/Real.h"

namespace kyvadlo {

// The four inputs of one experiment, in the order of the prompts and of the
// lines of the parameter file.
struct PendulumParameters {
    Real ms;  // mass of the bullet, kg
    Real mk;  // mass of the pendulum, kg
    Real r;   // radius of the pendulum ball, m
    Real l;   // length of the suspension, m
};

}  // namespace kyvadlo
