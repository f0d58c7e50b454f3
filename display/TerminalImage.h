#pragma once

#include <memory>
#include <optional>

#include "console/Console.h"
#include "console/TerminalPort.h"
#include "display/ScaledImage.h"
#include "display/TerminalProbe.h"
#include "graphics/PresentationBackend.h"

namespace kyvadlo {

// The two ways this program draws a picture into the terminal itself.
enum class ImageProtocol { kitty, sixel };

// Where a picture at the top-left corner of the terminal fits without
// scrolling it: the whole width and every text row but the last (after a
// sixel picture the cursor stands on the row below it). The pixels come from
// the port, else from the terminal's report, else from cells of 8 x 16
// assumed; never beyond `limit`. Absurd sizes, from the port or in an
// answer, are taken as largestTerminalSize and largestPixelSide.
inline constexpr int largestPixelSide = 8192;
PixelSize pictureArea(const TerminalGeometry& terminal, std::optional<PixelSize> reportedTextArea,
                      std::optional<PixelSize> limit);

// The picture drawn into the terminal through the console's port, on a
// cleared screen at its top-left corner, scaled to fit (fittedImageSize).
// Closing it removes the picture, clears the screen and leaves the console to
// draw the whole text screen afresh at its next paint. Null when the terminal
// has no room for even the smallest picture.
std::unique_ptr<PresentationBackend> openTerminalImage(Console& console, ImageProtocol protocol,
                                                       std::optional<PixelSize> reportedTextArea,
                                                       std::optional<PixelSize> limit);

// The one query that both terminal backends share: sent the first time
// either is asked whether it is available, and then only, so that a run
// without the graph never sends it.
class TerminalGraphicsDetection {
public:
    explicit TerminalGraphicsDetection(Console& console, bool askKitty = kittyQueryWelcome())
        : console_(console), askKitty_(askKitty) {}
    // A terminal that does not know the kitty command may have shown its
    // text: the console's next paint then draws the whole screen afresh. Not
    // before the backends are done with, since a picture shown meanwhile
    // clears the screen anyway, and a paint would wipe it out.
    ~TerminalGraphicsDetection();
    TerminalGraphicsDetection(const TerminalGraphicsDetection&) = delete;
    TerminalGraphicsDetection& operator=(const TerminalGraphicsDetection&) = delete;

    const TerminalGraphics& result();

private:
    Console& console_;
    bool askKitty_;
    std::optional<TerminalGraphics> result_;
};

// The kitty graphics protocol, when the terminal accepts its query.
BackendCandidate kittyCandidate(Console& console,
                                std::shared_ptr<TerminalGraphicsDetection> detection);
// Sixel graphics, when the terminal lists them among its device attributes.
BackendCandidate sixelCandidate(Console& console,
                                std::shared_ptr<TerminalGraphicsDetection> detection);

}  // namespace kyvadlo
