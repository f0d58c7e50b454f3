#pragma once

#include <vector>

#include "tests/e2e/Expectations.h"

namespace kyvadlo::e2e {

// The whole runs of both computations, from the first question to the end,
// with the parameters loaded from a prepared file. The terminal tests and
// the page's tests in the browser run the same cases.

// Choice 1 to the graph question, answered 2 (no graph).
std::vector<RunCase> deflectionCases();
// Choice 1 stopped by an error right after the typed speed.
std::vector<RunCase> deflectionStopCases();
// Choice 2 to both speeds and the key that ends the run.
std::vector<RunCase> bulletSpeedCases();
// Choice 2 stopped by an error before the wait for a key.
std::vector<RunCase> bulletSpeedStopCases();

// The dialogue up to the sub-menu of choice 2, parameters loaded.
Lines speedMenuLoaded();

}  // namespace kyvadlo::e2e
