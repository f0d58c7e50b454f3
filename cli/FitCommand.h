#pragma once

#include <string>

#include "analysis/FitReport.h"
#include "cli/Command.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"
#include "cli/PictureOptions.h"

namespace kyvadlo {

// kyvadlo fit [PARAMETERS] --data FILE|- [--columns ROLES] [--pivot-x X
// --pivot-y Y] [--y-down] [--fit-drag] [--from T] [--to T] [--u-...]
// [--format ...] [--png|--svg|--pdf FILE]: the bullet speed fitted to a
// swing tracked frame by frame, and the picture of the fit.
class FitCommand : public Command {
public:
    std::string name() const override { return "fit"; }
    std::string summary() const override;
    void addOptions(CLI::App& command) override;
    void run(std::ostream& out) override;

private:
    // A text option with its parsed presence.
    struct TextOption {
        std::string text;
        CLI::Option* option = nullptr;
        bool given() const;
    };
    FitRequest request() const;

    ParameterOptions parameters_;
    OutputOptions output_;
    ReportPictureOptions picture_;
    std::string data_;
    TextOption columns_, pivotX_, pivotY_, from_, to_, uMs_, uMk_, uR_, uL_, k_;
    bool yDown_ = false;
    bool fitDrag_ = false;
};

// A problem of the tracked file or its points, after "FILE: " (or the
// option it concerns).
CommandMessage trackedProblemMessage(const TrackedProblem& problem);
CommandMessage fitProblemMessage(const FitPointsProblem& problem);

}  // namespace kyvadlo
