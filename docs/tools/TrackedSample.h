#pragma once

#include <string>

namespace kyvadlo {

// The README's lab session file: the swing of the typical pendulum (ms =
// 0.01, mk = 1, r = 0.05, l = 1) hit at 287.4 m/s, made by the program's own
// integration with 0.2 degrees of Gaussian noise on the angle, filmed at 30
// frames per second and written as a video analysis program exports the
// ball's centre: a line naming the tracked object, the column names, then t,
// x, y with four decimals, in a frame whose origin lies 0.812 m left of and
// 1.634 m below the suspension point, y up.
std::string trackedSampleCsv();

// Its place under docs/, and the suspension point in its coordinates.
inline constexpr const char* trackedSampleName = "samples/tracked-swing.csv";
inline constexpr double trackedSamplePivotX = 0.812;
inline constexpr double trackedSamplePivotY = 1.634;

// The fit of the sample in the report look, as `kyvadlo fit --svg` writes
// it (480 x 300 points, English), and its place under docs/.
std::string trackedSampleFitSvg();
inline constexpr const char* trackedSampleFitName = "fit-plot.svg";

}  // namespace kyvadlo
