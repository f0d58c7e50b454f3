/*
 * Covers the options for a speed and for pictures, and the writing or showing of the result. A
 * picture has two looks: PngOptions writes a framebuffer enlarged by a whole factor, and
 * ReportPictureOptions lays out a figure at a chosen size and renders it to PNG, SVG or PDF. When
 * a command offers both, the two share one --png, and --style decides which of them writes it. The
 * check methods belong after parsing and before the computation, the write methods after it.
 */
#include "cli/PictureOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>

#include "analysis/AnalysisFailure.h"
#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "display/PngFile.h"
#include "figure/FigureLayout.h"
#include "render/CairoRenderer.h"
#include "render/SvgWriter.h"
#include "storage/FileErrors.h"
#include "storage/FileReplacement.h"
#include "storage/ParameterFile.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

void SpeedOption::addTo(CLI::App& command, const CommandWords& words) {
    // Kept for resolve, whose message about a missing speed begins with the name of the command.
    command_ = command.get_name();
    option_ =
        command.add_option("--vs", vs_, words("help.picture_vs"))->type_name(words("help.speed"));
}

Real SpeedOption::resolve() const {
    requireGiven(*option_, command_);
    return readOptionReal("--vs", vs_);
}

void PngOptions::addTo(CLI::App& command, const CommandWords& words) {
    command.add_option("--png", file_, words("help.png_show"))->type_name(words("help.file"));
    scaleOption_ = command.add_option("--scale", scale_, words("help.scale"))
                       ->type_name("N")
                       ->default_str("1");
}

bool PngOptions::scaleGiven() const {
    return scaleOption_ != nullptr && scaleOption_->count() > 0;
}

void PngOptions::check() const {
    // A scale without a PNG would have no effect, so it is refused and not ignored.
    if (scaleOption_ != nullptr && scaleOption_->count() > 0 && !wanted()) {
        throw usageError("usage.scale_only_png");
    }
}

void PngOptions::write(const Framebuffer& frame) const {
    int scale = 0;
    // At most two digits, so stoi can neither throw nor overflow. An empty text, "x2", "+2" and
    // "100" all leave the scale at 0, which the range check below refuses.
    const bool digits = !scale_.empty() && scale_.size() <= 2 &&
                        scale_.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        scale = std::stoi(scale_);
    }
    if (scale < 1 || scale > largestPngScale) {
        throw UsageError{"--scale: '" + scale_ + "' " + CommandMessage::text("usage.scale_range")};
    }
    try {
        writePngFile(file_, frame, scale);
    } catch (const PngFileError& e) {
        // Zero means that no system error lies behind the failure, so the exception's own words
        // are used; strerror would have no cause to name.
        if (e.errorNumber() == 0) {
            throw CommandFailure{errc::generalFailure, std::string(e.what())};
        }
        // Said as a report picture that cannot be written is.
        throw CommandFailure{fileErrorCode(e.errorNumber()),
                             CommandMessage::text("failure.cannot_write") + file_ + ": " +
                                 std::strerror(e.errorNumber())};
    }
}

namespace {

// The sizes a report picture may have, pixels or points: below the least the
// texts no longer fit, and the largest PNG is still built whole in memory.
constexpr int leastPictureSide = 100;
constexpr int largestPictureSide = 6400;

struct PictureSize {
    double width;
    double height;
};

// Both defaults have the proportion 1.6, so a single given side leads to the same shape in each
// format.
constexpr PictureSize defaultPngSize{1600, 1000};
constexpr PictureSize defaultDocumentSize{480, 300};  // points: 16.9 x 10.6 cm

// An empty text means the side was not given. Five digits fit an int, so "99999" is converted and
// then refused by the range; a longer text or one with other characters counts as 0 and is refused
// the same way.
std::optional<int> readSide(const char* option, const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const bool digits =
        text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
    const int v = digits ? std::stoi(text) : 0;
    if (v < leastPictureSide || v > largestPictureSide) {
        throw UsageError{std::string(option) + ": '" + text + "' " +
                         CommandMessage::text("usage.side_range")};
    }
    return v;
}

// The size asked for, the other side in the default's proportion when only
// one is given.
PictureSize sizeFor(PictureSize fallback, std::optional<int> width, std::optional<int> height) {
    // With a width of 800 the height is 800 / 1.6 = 500. The computed side is kept within the
    // limits even at the cost of the proportion: a width of 100 gives 62.5, rounded to 63 and
    // raised to 100.
    const double ratio = fallback.width / fallback.height;
    const auto side = [](double v) {
        return std::clamp(std::round(v), double{leastPictureSide}, double{largestPictureSide});
    };
    // Two given sides are taken as they are, whatever their proportion; readSide has already held
    // them to the limits.
    if (width && height) {
        return {double(*width), double(*height)};
    }
    if (width) {
        return {double(*width), side(*width / ratio)};
    }
    if (height) {
        return {side(*height * ratio), double(*height)};
    }
    return fallback;
}

void writePicture(const std::string& path, const std::string& bytes) {
    const CommandMessage what = CommandMessage::text("failure.cannot_write") + path;
    try {
        // A FileError brings a system error number, so its reason is added to the message; any
        // other RunTimeError is reported with the path alone.
        writeFileAtomically(path, bytes);
    } catch (const FileError& e) {
        throw CommandFailure{e.code, what + ": " + std::strerror(e.errnum)};
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, what};
    }
}

}  // namespace

// Without a PngOptions this group owns --png itself. With one, that option is already taken, so
// only --style is added and the file name is later asked of png, which must outlive this object.
void ReportPictureOptions::addTo(CLI::App& command, const CommandWords& words, PngOptions* png) {
    png_ = png;
    if (png == nullptr) {
        command.add_option("--png", pngFile_, words("help.png"))->type_name(words("help.file"));
    } else {
        styleOption_ = command.add_option("--style", style_, words("help.style"))
                           ->type_name("dialogue|report")
                           ->default_str("dialogue");
    }
    command.add_option("--svg", svg_, words("help.svg"))->type_name(words("help.file"));
    command.add_option("--pdf", pdf_, words("help.pdf"))->type_name(words("help.file"));
    widthOption_ = command.add_option("--width", width_, words("help.width"))->type_name("N");
    heightOption_ = command.add_option("--height", height_, words("help.height"))->type_name("N");
}

// Decides who writes the PNG: true means the report figure does, false leaves a wanted PNG to
// PngOptions.
bool ReportPictureOptions::pngInReportLook() const {
    if (png_ == nullptr) {
        return !pngFile_.empty();
    }
    return png_->wanted() && style_ == "report";
}

// Speaks of report pictures only, so it is false for a lone --png in the dialogue look, although a
// file will be written.
bool ReportPictureOptions::wanted() const {
    return pngInReportLook() || !svg_.empty() || !pdf_.empty();
}

void ReportPictureOptions::check() const {
    if (style_ != "dialogue" && style_ != "report") {
        throw UsageError{"--style: '" + style_ + "' " +
                         CommandMessage::text("usage.style_unknown")};
    }
    // addTo sets styleOption_ only when it was given a PngOptions, so png_ is not null once the
    // first test has passed.
    if (styleOption_ != nullptr && styleOption_->count() > 0 && !png_->wanted()) {
        throw usageError("usage.style_only_png");
    }
    // The scale enlarges a framebuffer and has no part in a laid-out figure, which takes --width
    // and --height.
    if (png_ != nullptr && pngInReportLook() && png_->scaleGiven()) {
        throw usageError("usage.scale_only_dialogue");
    }
    const bool sized = widthOption_->count() > 0 || heightOption_->count() > 0;
    if (sized && !wanted()) {
        throw usageError("usage.size_only_report");
    }
    // Called for their exceptions alone: the sides are checked now and read again in write.
    readSide("--width", width_);
    readSide("--height", height_);
}

// The same numbers serve as pixels and as points: --width 800 gives a PNG of 800 x 500 pixels and
// a document of 800 x 500 points. The files are written in the order PNG, SVG, PDF, and a failure
// stops those after it while the earlier ones remain.
void ReportPictureOptions::write(const Figure& figure) const {
    const std::optional<int> width = readSide("--width", width_);
    const std::optional<int> height = readSide("--height", height_);
    const PictureSize png = sizeFor(defaultPngSize, width, height);
    const PictureSize document = sizeFor(defaultDocumentSize, width, height);
    try {
        if (pngInReportLook()) {
            const Scene scene = layOutFigure(figure, png.width, png.height);
            writePicture(png_ != nullptr ? png_->file() : pngFile_, renderPng(scene));
        }
        if (!svg_.empty() || !pdf_.empty()) {
            // SVG and PDF share one layout because their size is the same; the PNG has its own,
            // since its default size differs.
            const Scene scene = layOutFigure(figure, document.width, document.height);
            if (!svg_.empty()) {
                writePicture(svg_, writeSvg(scene));
            }
            if (!pdf_.empty()) {
                writePicture(pdf_, renderPdf(scene));
            }
        }
    } catch (const RenderError& e) {
        throw CommandFailure{errc::generalFailure, std::string(e.what())};
    }
}

// Always throws, which lets callers use the computed values after their catch block. The general
// step means that no particular physical cause is named for an invalid operation.
void failComputation(const RunTimeError& e) {
    throw AnalysisFailure{e.code, ComputationStep::general};
}

void showPicture(const FrameDrawer& draw, bool animated, const std::string& title,
                 const CommandWords& words) {
    const ShowEnd end = showOnDisplay(draw, animated, {title, words("message.key_ends_it")});
    // Tested before the status so that a missing display gets its explanation; any other nonzero
    // status is passed on without words. A status of zero simply returns to the command.
    if (end.nothingToShowOn) {
        throw CommandExit{end.status, CommandMessage::text("failure.no_display")};
    }
    if (end.status != 0) {
        throw CommandExit{end.status, {}};
    }
}

}  // namespace kyvadlo
