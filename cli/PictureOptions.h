#pragma once

#include <optional>
#include <string>

#include "display/PictureShow.h"
#include "figure/Figure.h"
#include "graphics/Framebuffer.h"
#include "real/Real.h"
#include "real/RunTimeError.h"
#include "texts/CommandTexts.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kyvadlo {

// --vs SPEED, which every picture command needs.
class SpeedOption {
public:
    void addTo(CLI::App& command, const CommandWords& words);
    // The speed; a UsageError when it was not given or is no number.
    Real resolve() const;

private:
    std::string vs_;
    std::string command_;
    CLI::Option* option_ = nullptr;
};

// --png FILE and --scale N: the picture written to a file instead of shown.
class PngOptions {
public:
    void addTo(CLI::App& command, const CommandWords& words);

    bool wanted() const { return !file_.empty(); }
    // Writes the picture at the scale asked for; a UsageError for a scale
    // that is no whole number from 1 to largestPngScale, a CommandFailure
    // with the file error's run-time code when the file cannot be written.
    void write(const Framebuffer& frame) const;
    // A UsageError for --scale without --png.
    void check() const;

    const std::string& file() const { return file_; }
    bool scaleGiven() const;

private:
    std::string file_;
    std::string scale_ = "1";
    CLI::Option* scaleOption_ = nullptr;
};

// --svg FILE, --pdf FILE, --width N, --height N, and where the command has a
// picture in the dialogue's look too, --style report for its --png: the
// report pictures, drawn from one description.
class ReportPictureOptions {
public:
    // `png`: the command's own --png, which keeps the dialogue's look unless
    // --style report is given; none: this adds a --png of the report look.
    void addTo(CLI::App& command, const CommandWords& words, PngOptions* png = nullptr);

    // Whether a report picture is asked for.
    bool wanted() const;
    // Whether the --png file is one, in the report look.
    bool pngInReportLook() const;
    // UsageErrors for the options that do not go together: --style without
    // --png, --scale with the report look, a size without a report picture,
    // a size that is no whole number from 100 to 6400.
    void check() const;
    // Lays the figure out at each file's size and writes it: PNG in pixels
    // (1600 x 1000 unless told), SVG and PDF in points (480 x 300 unless
    // told). A file that cannot be written, or a picture cairo cannot draw,
    // is a CommandFailure naming it.
    void write(const Figure& figure) const;

private:
    PngOptions* png_ = nullptr;
    std::string pngFile_;  // when this adds the --png
    std::string svg_;
    std::string pdf_;
    std::string style_ = "dialogue";
    std::string width_;
    std::string height_;
    CLI::Option* styleOption_ = nullptr;
    CLI::Option* widthOption_ = nullptr;
    CLI::Option* heightOption_ = nullptr;
};

// A computation's run-time error as the command's failure, worded as the
// same code is for every command.
[[noreturn]] void failComputation(const RunTimeError& e);

// Shows the picture on the display, `title` and how to end it (in `words`)
// on the terminal meanwhile; any end but the picture dismissed ends the
// command with its status (a CommandExit).
void showPicture(const FrameDrawer& draw, bool animated, const std::string& title,
                 const CommandWords& words);

}  // namespace kyvadlo
