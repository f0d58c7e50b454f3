#pragma once

#include <string>
#include <vector>

namespace kyvadlo {

// The ticks of one axis: round numbers, a step of 1, 2 or 5 times a power of
// ten, and the axis widened to whole steps on both ends.
struct TickScale {
    double low = 0.0;
    double high = 1.0;
    double step = 0.5;
    int decimals = 1;  // the step's decimals, which every label shows

    // The tick values from low to high, counted so that none is lost to
    // rounding (and -0 written as 0).
    std::vector<double> values() const;
};

// The finest round scale over [low, high] with at most `intervals` steps
// (at least 1) and a step of at least `leastStep`. An empty range is widened
// around its value first; a range that is not finite becomes 0 to 1.
TickScale roundTicks(double low, double high, int intervals, double leastStep = 0.0);

// A tick's label: `decimals` decimals, a true minus sign before a negative
// value, never "-0".
std::string tickLabel(double value, int decimals);

}  // namespace kyvadlo
