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

namespace kyvadlo {

void SpeedOption::addTo(CLI::App& command, Language language) {
    command_ = command.get_name();
    option_ = command
                  .add_option("--vs", vs_,
                              pick(language, "speed of the bullet, m/s", "rychlost strely, m/s"))
                  ->type_name(pick(language, "SPEED", "RYCHLOST"));
}

Real SpeedOption::resolve(Language language) const {
    requireGiven(*option_, command_, language);
    return readOptionReal("--vs", vs_, language);
}

void PngOptions::addTo(CLI::App& command, Language language) {
    command
        .add_option("--png", file_,
                    pick(language, "write the picture to this PNG file instead of showing it",
                         "zapsat obrazek do tohoto souboru PNG misto zobrazeni"))
        ->type_name(pick(language, "FILE", "SOUBOR"));
    scaleOption_ = command
                       .add_option("--scale", scale_,
                                   pick(language,
                                        "the PNG file at N times 640 x 480, each pixel N x N "
                                        "(1 to 10)",
                                        "soubor PNG N-krat vetsi nez 640 x 480, kazdy bod N x N "
                                        "(1 az 10)"))
                       ->type_name("N")
                       ->default_str("1");
}

bool PngOptions::scaleGiven() const {
    return scaleOption_ != nullptr && scaleOption_->count() > 0;
}

void PngOptions::check(Language language) const {
    if (scaleOption_ != nullptr && scaleOption_->count() > 0 && !wanted()) {
        throw UsageError{pick(language, "--scale: only with --png", "--scale: jen s --png")};
    }
}

void PngOptions::write(const Framebuffer& frame, Language language) const {
    int scale = 0;
    const bool digits = !scale_.empty() && scale_.size() <= 2 &&
                        scale_.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        scale = std::stoi(scale_);
    }
    if (scale < 1 || scale > largestPngScale) {
        throw UsageError{
            "--scale: '" + scale_ + "' " +
            pick(language, "is not a whole number from 1 to 10", "neni cele cislo od 1 do 10")};
    }
    try {
        writePngFile(file_, frame, scale);
    } catch (const PngFileError& e) {
        const int code =
            e.errorNumber() != 0 ? fileErrorCode(e.errorNumber()) : errc::generalFailure;
        throw CommandFailure{code, e.what()};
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

constexpr PictureSize defaultPngSize{1600, 1000};
constexpr PictureSize defaultDocumentSize{480, 300};  // points: 16.9 x 10.6 cm

std::optional<int> readSide(const char* option, const std::string& text, Language language) {
    if (text.empty()) {
        return std::nullopt;
    }
    const bool digits =
        text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
    const int v = digits ? std::stoi(text) : 0;
    if (v < leastPictureSide || v > largestPictureSide) {
        throw UsageError{std::string(option) + ": '" + text + "' " +
                         pick(language, "is not a whole number from 100 to 6400",
                              "neni cele cislo od 100 do 6400")};
    }
    return v;
}

// The size asked for, the other side in the default's proportion when only
// one is given.
PictureSize sizeFor(PictureSize fallback, std::optional<int> width, std::optional<int> height) {
    const double ratio = fallback.width / fallback.height;
    const auto side = [](double v) {
        return std::clamp(std::round(v), double{leastPictureSide}, double{largestPictureSide});
    };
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

void writePicture(const std::string& path, const std::string& bytes, Language language) {
    const std::string what = pick(language, "cannot write ", "nelze zapsat ") + path;
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError& e) {
        throw CommandFailure{e.code, what + ": " + std::strerror(e.errnum)};
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, what};
    }
}

}  // namespace

void ReportPictureOptions::addTo(CLI::App& command, Language language, PngOptions* png) {
    png_ = png;
    if (png == nullptr) {
        command
            .add_option("--png", pngFile_,
                        pick(language, "write the picture to this PNG file",
                             "zapsat obrazek do tohoto souboru PNG"))
            ->type_name(pick(language, "FILE", "SOUBOR"));
    } else {
        styleOption_ =
            command
                .add_option("--style", style_,
                            pick(language,
                                 "the look of the --png file: dialogue (as the program shows it) "
                                 "or report (anti-aliased, for a document)",
                                 "vzhled souboru --png: dialogue (jak ho ukazuje program) nebo "
                                 "report (vyhlazeny, pro dokument)"))
                ->type_name("dialogue|report")
                ->default_str("dialogue");
    }
    command
        .add_option("--svg", svg_,
                    pick(language, "write the picture to this SVG file (report look)",
                         "zapsat obrazek do tohoto souboru SVG (vzhled pro dokument)"))
        ->type_name(pick(language, "FILE", "SOUBOR"));
    command
        .add_option("--pdf", pdf_,
                    pick(language, "write the picture to this PDF file (report look)",
                         "zapsat obrazek do tohoto souboru PDF (vzhled pro dokument)"))
        ->type_name(pick(language, "FILE", "SOUBOR"));
    widthOption_ =
        command
            .add_option("--width", width_,
                        pick(language,
                             "the report picture's width: pixels for PNG (1600), points for SVG "
                             "and PDF (480)",
                             "sirka obrazku pro dokument: body pro PNG (1600), typograficke body "
                             "pro SVG a PDF (480)"))
            ->type_name("N");
    heightOption_ =
        command
            .add_option("--height", height_,
                        pick(language,
                             "the report picture's height: pixels for PNG (1000), points for SVG "
                             "and PDF (300)",
                             "vyska obrazku pro dokument: body pro PNG (1000), typograficke body "
                             "pro SVG a PDF (300)"))
            ->type_name("N");
}

bool ReportPictureOptions::pngInReportLook() const {
    if (png_ == nullptr) {
        return !pngFile_.empty();
    }
    return png_->wanted() && style_ == "report";
}

bool ReportPictureOptions::wanted() const {
    return pngInReportLook() || !svg_.empty() || !pdf_.empty();
}

void ReportPictureOptions::check(Language language) const {
    if (style_ != "dialogue" && style_ != "report") {
        throw UsageError{
            "--style: '" + style_ + "' " +
            pick(language, "is neither dialogue nor report", "neni dialogue ani report")};
    }
    if (styleOption_ != nullptr && styleOption_->count() > 0 && !png_->wanted()) {
        throw UsageError{pick(language, "--style: only with --png", "--style: jen s --png")};
    }
    if (png_ != nullptr && pngInReportLook() && png_->scaleGiven()) {
        throw UsageError{pick(language,
                              "--scale: only with the dialogue's look; --width and --height size "
                              "a report picture",
                              "--scale: jen se vzhledem dialogu; velikost obrazku pro dokument "
                              "dava --width a --height")};
    }
    const bool sized = widthOption_->count() > 0 || heightOption_->count() > 0;
    if (sized && !wanted()) {
        throw UsageError{pick(language,
                              "--width and --height: only with --svg, --pdf or --png --style "
                              "report",
                              "--width a --height: jen s --svg, --pdf nebo --png --style report")};
    }
    readSide("--width", width_, language);
    readSide("--height", height_, language);
}

void ReportPictureOptions::write(const Figure& figure, Language language) const {
    const std::optional<int> width = readSide("--width", width_, language);
    const std::optional<int> height = readSide("--height", height_, language);
    const PictureSize png = sizeFor(defaultPngSize, width, height);
    const PictureSize document = sizeFor(defaultDocumentSize, width, height);
    try {
        if (pngInReportLook()) {
            const Scene scene = layOutFigure(figure, png.width, png.height);
            writePicture(png_ != nullptr ? png_->file() : pngFile_, renderPng(scene), language);
        }
        if (!svg_.empty() || !pdf_.empty()) {
            const Scene scene = layOutFigure(figure, document.width, document.height);
            if (!svg_.empty()) {
                writePicture(svg_, writeSvg(scene), language);
            }
            if (!pdf_.empty()) {
                writePicture(pdf_, renderPdf(scene), language);
            }
        }
    } catch (const RenderError& e) {
        throw CommandFailure{errc::generalFailure, e.what()};
    }
}

void failComputation(const RunTimeError& e) {
    throw AnalysisFailure{e.code, ComputationStep::general};
}

void showPicture(const FrameDrawer& draw, bool animated, const std::string& title,
                 Language language) {
    const ShowEnd end =
        showOnDisplay(draw, animated,
                      {title, pick(language, "A key, or closing the window, ends it.",
                                   "Klavesa nebo zavreni okna ho ukonci.")});
    if (end.nothingToShowOn) {
        throw CommandExit{
            end.status,
            pick(language,
                 "no window and no picture in this terminal (kitty or sixel graphics) to show it",
                 "neni okno ani obrazek v tomto terminalu (grafika kitty nebo sixel), kde ho "
                 "ukazat")};
    }
    if (end.status != 0) {
        throw CommandExit{end.status, {}};
    }
}

}  // namespace kyvadlo
