/*
 * Draws frames into the terminal as kitty or sixel pictures, and offers each protocol as a
 * candidate backend. Both candidates can share one detection object, whose stored answer decides
 * whether they are available and supplies the text area for opening. A backend is made only when a
 * picture fits; it then keeps the last frame presented, so that poll can have it drawn again when
 * the port's geometry changes. Pictures are written straight to the port, past the console's own
 * painting, which is why the destructor asks for a full repaint.
 */
#include "display/TerminalImage.h"

#include <algorithm>
#include <string>
#include <utility>

#include "display/KittyEncoder.h"
#include "display/SixelEncoder.h"

namespace kyvadlo {

namespace {

constexpr int assumedCellWidth = 8;    // pixels
constexpr int assumedCellHeight = 16;  // pixels
constexpr std::string_view hideCursor = "\x1b[?25l";
constexpr std::string_view showCursor = "\x1b[?25h";
// The attributes are reset first, since many terminals fill cleared cells with the current
// background colour.
constexpr std::string_view resetHomeAndClear = "\x1b[0m\x1b[H\x1b[2J";

class TerminalImage final : public PresentationBackend {
public:
    // The console is held by reference and must outlive this object, whose destructor still writes
    // to it.
    TerminalImage(Console& console, ImageProtocol protocol,
                  std::optional<PixelSize> reportedTextArea, std::optional<PixelSize> limit)
        : console_(console),
          protocol_(protocol),
          reportedTextArea_(reportedTextArea),
          limit_(limit) {}
    ~TerminalImage() override;
    TerminalImage(const TerminalImage&) = delete;
    TerminalImage& operator=(const TerminalImage&) = delete;

    PixelSize sizeFor(const TerminalGeometry& g) const {
        return fittedImageSize(pictureArea(g, reportedTextArea_, limit_));
    }

    void present(const Framebuffer& frame) override {
        // A copy is kept, because a later resize draws the picture again without the caller.
        frame_ = frame;
        show();
    }

    // Keys are the console's to see; only a changed window needs the
    // picture drawn again, at its new size.
    bool poll() override {
        // The comparison is with the geometry of the last drawing, so several resizes between two
        // polls cost one redraw.
        if (console_.port().geometry() != shownFor_) {
            show();
        }
        return false;
    }

private:
    void show();
    std::string removal() const;

    Console& console_;
    ImageProtocol protocol_;
    std::optional<PixelSize> reportedTextArea_;
    std::optional<PixelSize> limit_;
    Framebuffer frame_;
    // Set even when no picture fitted, so that poll does not clear a tiny window again at every
    // call.
    TerminalGeometry shownFor_;
    // Stays true once a kitty picture has been sent: each later show, and the destructor, then
    // starts by deleting that image id.
    bool kittyPlaced_ = false;
};

TerminalImage::~TerminalImage() {
    console_.port().write(removal() + std::string(resetHomeAndClear) + std::string(showCursor));
    console_.repaintAll();
}

// Empty for sixel, whose pixels go with the screen clear that follows wherever this is used.
std::string TerminalImage::removal() const {
    return protocol_ == ImageProtocol::kitty && kittyPlaced_ ? kittyDeleteImage(kittyImageId)
                                                             : std::string();
}

void TerminalImage::show() {
    // The geometry is read once, for both the record and the size. A resize during the drawing
    // therefore still differs at the next poll.
    shownFor_ = console_.port().geometry();
    std::string out = std::string(hideCursor) + removal() + std::string(resetHomeAndClear);
    const PixelSize size = sizeFor(shownFor_);
    if (!size.empty()) {
        const IndexedImage image = scaledFrame(frame_, size);
        if (protocol_ == ImageProtocol::kitty) {
            out += encodeKittyImage(image, kittyImageId);
            kittyPlaced_ = true;
        } else {
            out += encodeSixel(image);
        }
    }
    console_.port().write(out);
}

}  // namespace

PixelSize pictureArea(const TerminalGeometry& terminal, std::optional<PixelSize> reportedTextArea,
                      std::optional<PixelSize> limit) {
    // Returning here also keeps the division by rows below from dividing by zero.
    if (terminal.columns <= 0 || terminal.rows <= 0) {
        return {};
    }
    const int columns = std::min(terminal.columns, largestTerminalSize.columns);
    const int rows = std::min(terminal.rows, largestTerminalSize.rows);
    PixelSize text{terminal.widthPx, terminal.heightPx};
    if (text.empty()) {
        // With 80 x 25 cells and no pixel sizes known, this gives 640 x 400; the cell height is
        // then 16 and the area 640 x 384.
        text = reportedTextArea.value_or(
            PixelSize{columns * assumedCellWidth, rows * assumedCellHeight});
    }
    text =
        PixelSize{std::min(text.width, largestPixelSide), std::min(text.height, largestPixelSide)};
    // Rounded down, so the area never reaches into the last row: 410 pixels over 25 rows give
    // cells of 16 and a height of 384. A terminal of one row gets height 0.
    const int cellHeight = text.height / rows;
    PixelSize area{text.width, (rows - 1) * cellHeight};
    if (limit) {
        area.width = std::min(area.width, limit->width);
        area.height = std::min(area.height, limit->height);
    }
    return area;
}

std::unique_ptr<PresentationBackend> openTerminalImage(Console& console, ImageProtocol protocol,
                                                       std::optional<PixelSize> reportedTextArea,
                                                       std::optional<PixelSize> limit) {
    const PixelSize size =
        fittedImageSize(pictureArea(console.port().geometry(), reportedTextArea, limit));
    // Only the size at opening is judged here. If the window shrinks too far later, show clears
    // the screen and draws nothing.
    if (size.empty()) {
        return nullptr;
    }
    return std::make_unique<TerminalImage>(console, protocol, reportedTextArea, limit);
}

TerminalGraphicsDetection::~TerminalGraphicsDetection() {
    if (askKitty_ && result_ && !result_->kitty) {
        console_.repaintAll();
    }
}

const TerminalGraphics& TerminalGraphicsDetection::result() {
    // A query that brought no answer is stored too, so the wait for the terminal is paid once at
    // most.
    if (!result_) {
        result_ = queryTerminalGraphics(console_, askKitty_);
    }
    return *result_;
}

BackendCandidate kittyCandidate(Console& console,
                                std::shared_ptr<TerminalGraphicsDetection> detection) {
    // Both functions hold the shared pointer, so the detection, and the repaint in its destructor,
    // last until the final copy of the candidates is gone.
    return BackendCandidate{
        "kitty",
        [detection] { return detection->result().kitty; },
        [&console, detection] {
            return openTerminalImage(console, ImageProtocol::kitty, detection->result().textArea,
                                     std::nullopt);
        },
    };
}

BackendCandidate sixelCandidate(Console& console,
                                std::shared_ptr<TerminalGraphicsDetection> detection) {
    return BackendCandidate{
        "sixel",
        [detection] { return detection->result().sixel; },
        [&console, detection] {
            // The size limit is asked for only at opening, so this second query costs nothing when
            // sixel is merely checked for.
            return openTerminalImage(console, ImageProtocol::sixel, detection->result().textArea,
                                     querySixelGeometry(console));
        },
    };
}

}  // namespace kyvadlo
