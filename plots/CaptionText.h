#pragma once

#include <string>

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// A value as a caption or a mark shows it: at most `digits` significant
// digits, no trailing zeros, a true minus sign.
std::string shortValue(double v, int digits = 5);

// A value with `decimals` decimals and a true minus sign.
std::string fixedValue(double v, int decimals);

// "name = value unit" held together on one line of a caption (its spaces
// no-break ones); no unit: none.
std::string captionItem(const char* name, double value, const char* unit = "");

// "ms = 0.01 kg, mk = 1 kg, r = 0.05 m, l = 1 m": the parameters of the
// pendulum as a caption names them.
std::string parametersCaption(const PendulumParameters& p);

}  // namespace kyvadlo
