#pragma once

#include <string>

#include "graphics/Framebuffer.h"
#include "real/Real.h"
#include "real/RunTimeError.h"
#include "texts/Language.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kyvadlo {

// --vs SPEED, which every picture command needs.
class SpeedOption {
public:
    void addTo(CLI::App& command, Language language);
    Real resolve(Language language) const;

private:
    std::string vs_;
};

// --png FILE and --scale N: the picture written to a file instead of shown.
class PngOptions {
public:
    void addTo(CLI::App& command, Language language);

    bool wanted() const { return !file_.empty(); }
    // Writes the picture at the scale asked for; a UsageError for a scale
    // that is no whole number from 1 to largestPngScale, a CommandFailure
    // with the file error's run-time code when the file cannot be written.
    void write(const Framebuffer& frame, Language language) const;
    // A UsageError for --scale without --png.
    void check(Language language) const;

private:
    std::string file_;
    std::string scale_ = "1";
    CLI::Option* scaleOption_ = nullptr;
};

// A computation's run-time error as the command's failure, in words.
[[noreturn]] void failComputation(const RunTimeError& e, const char* what, Language language);

}  // namespace kyvadlo
