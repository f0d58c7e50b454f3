#pragma once

#include <string>
#include <vector>

#include "console/Screen.h"
#include "display/ScaledImage.h"
#include "graphics/Framebuffer.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// The text screen as a VGA text mode shows it: light grey on black, each
// character cell 8 x 16 pixels (the 8 x 8 font with every row doubled).
IndexedImage renderScreen(const Screen& screen);

// The graphics screen pixel for pixel.
IndexedImage renderFrame(const Framebuffer& frame);

// The screen at the end of a run of choice 1 with the typical data
// (ms = 0.01, mk = 1, r = 0.05, l = 1 loaded from the parameter file,
// vs = 300, graph declined), from the dialogue itself on a scripted terminal.
Screen typicalChoiceOneScreen();

// The balance graph for the same data, drawn into a framebuffer.
Framebuffer typicalBalanceGraph();

// The example of strong drag (ms = 0.05, mk = 0.2, r = 0.3, l = 0.8,
// vs = 12): the frame that `kyvadlo swing` shows 1.1 s after the impact, and
// the theta(t) plot that `kyvadlo swing --png` writes.
inline constexpr PendulumParameters strongDragParameters{.ms = 0.05, .mk = 0.2, .r = 0.3, .l = 0.8};
inline constexpr Real strongDragSpeed = 12.0;  // m/s
Framebuffer strongDragSwingFrame();
Framebuffer strongDragSwingPlot();

// A picture of the documentation: its file name under docs/ and its bytes
// (a PNG file, or an SVG one for the report look).
struct Picture {
    std::string fileName;
    std::string bytes;
};

// The report pictures of the README, as `kyvadlo swing`, `graph`, `table`
// and `speed` write them with --svg at their default size: the swing of the
// strong-drag example over 4 s, and the typical data's balance equation,
// table (50 to 700 m/s by 10) and series of five deflections (56.5, 56.7,
// 56.6, 56.2 and 56.9 degrees, each +- 0.1).
std::vector<Picture> reportPictures();

// Every picture that the README shows.
std::vector<Picture> documentationPictures();

}  // namespace kyvadlo
