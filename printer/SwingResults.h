#pragma once

#include <string>

#include "analysis/SwingReport.h"
#include "printer/Record.h"
#include "texts/Edition.h"

namespace kyvadlo {

// The swing command's numbers: json {"without_drag": {"over_the_top",
// "t_s", "deflection_deg", "step_s" (the integration's step)}, "with_drag":
// {...}, "balance_root_deg", "difference_rad"}, deflection_deg null over the
// top, as are balance_root_deg and difference_rad then, and a pendulum with
// no end of its first swing null as a whole; text each pendulum's first
// largest deflection or that it goes over the top, then the balance
// equation's root and the difference, in the dialogue's Czech and its
// five-decimal format (the difference in its exponent format, being far
// below the fifth decimal). No csv: the swing's csv is its samples.
Results swingResults(const SwingReport& report, Edition edition = Edition::original);

// The swing sampled for csv: the header t_s,theta_without_drag_deg,
// theta_with_drag_deg, then one row every `interval` s from 0 to `until`,
// made as they are printed; the times with as many decimals as the interval
// needs.
Results swingSamples(const SwingModels& models, double interval, double until);

}  // namespace kyvadlo
