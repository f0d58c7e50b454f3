#pragma once

#include <cstdint>
#include <string>

#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"
#include "texts/Edition.h"

namespace kyvadlo {

// Every variable of one run, owned by the driver and passed by reference to
// the operations that need it. Every field is zero at start.
struct RunState {
    Edition edition = Edition::original;  // the wording of every text shown
    PendulumParameters parameters;
    BalanceCoefficients coefficients;  // b in every run; k1..k3 in choice 1
    Real vs;                           // bullet speed, m/s
    Real f;                 // deflection without drag (choice 1) or the given one (choice 2), rad
    Real u;                 // cosine or sine of the deflection
    Real coord;             // typed x or y coordinate, m
    Real fi;                // search angle of the deflection with drag, then the plot angle, rad
    Real h;                 // step of the search, rad
    std::string labelText;  // axis label of the graph, at most 20 characters
    // The main menu answer, then the graph answer, then the graph's tick
    // counter (18 after the graph), or the answer of the speed sub-menu.
    std::uint8_t menuChoice = 0;
    // The last answer to an a/n question; the pages keep their last key here.
    unsigned char answerLetter = 0;
};

}  // namespace kyvadlo
