#pragma once

#include <utility>

#include "real/RunTimeError.h"

namespace kyvadlo {

// The step of a computation that failed, where the step changes what a
// run-time error means: an invalid operation (207) says something of its own
// in each of these; the other codes mean the same in every step.
enum class ComputationStep {
    general,
    overTheTop,   // the deflection without drag from the bullet speed
    xOutOfReach,  // the deflection from a measured x
    yOutOfReach,  // the deflection from a measured y
    noDragSpeed,  // the speed with drag for a given deflection
    typeBSlope,   // the derivatives of the type B uncertainty at the mean input
};

// A computation that stopped: the run-time error's code and the step it
// stopped in. Data only; whoever shows it chooses the words.
struct AnalysisFailure {
    int code;
    ComputationStep where;
};

// Runs one step of a computation; a run-time error of the step becomes an
// AnalysisFailure naming the step.
template <typename Fn>
decltype(auto) computeStep(ComputationStep where, Fn&& fn) {
    try {
        return std::forward<Fn>(fn)();
    } catch (const RunTimeError& e) {
        throw AnalysisFailure{e.code, where};
    }
}

}  // namespace kyvadlo
