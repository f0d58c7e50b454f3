#pragma once

#include <ostream>

#include "analysis/SwingReport.h"
#include "physics/Swing.h"

namespace kyvadlo {

// The swing's results in the three output formats.

// Each pendulum's first largest deflection, or that it goes over the top,
// then the balance equation's root and the difference, in the dialogue's
// Czech and its five-decimal format (the difference in its exponent format,
// being far below the fifth decimal).
void writeSwingText(std::ostream& out, const SwingReport& r);

// {"without_drag": {"over_the_top", "t_s", "deflection_deg", "step_s" (the
// integration's step)}, "with_drag": {...}, "balance_root_deg",
// "difference_rad"}: numbers in their
// shortest form that reads back to the same double; deflection_deg is null
// over the top, as is difference_rad then, and a pendulum with no end of its
// first swing is null as a whole.
void writeSwingJson(std::ostream& out, const SwingReport& r);

// The header t_s,theta_without_drag_deg,theta_with_drag_deg, then one row
// every `interval` s from 0 to `until`; the times with as many decimals as
// the interval needs.
void writeSwingCsv(std::ostream& out, const SwingModels& models, double interval, double until,
                   char separator);

}  // namespace kyvadlo
