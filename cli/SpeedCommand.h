#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/SpeedReport.h"
#include "cli/Command.h"
#include "cli/DataOptions.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"
#include "cli/PictureOptions.h"

namespace kyvadlo {

// kyvadlo speed [PARAMETERS] (--angle | --x | --y) LIST... [--u-...] [--format ...],
// or with --data FILE: the bullet speed for each measured deflection,
// without and with drag, and the statistics of the series.
class SpeedCommand : public Command {
public:
    std::string name() const override { return "speed"; }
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
    // --angle, --x or --y: values each time it is given, or none at all,
    // which names the kind of the values of --data.
    struct ListOption {
        std::vector<std::string> texts;
        CLI::Option* option = nullptr;
        bool given() const;
        bool hasValues() const;
    };
    // The kind that --angle, --x, --y or --kind names, if any.
    std::optional<Measured> namedKind() const;
    const ListOption& valuesOf(Measured measured) const;
    InputUncertainties uncertainties(Measured measured) const;

    CLI::App* command_ = nullptr;
    ParameterOptions parameters_;
    OutputOptions output_;
    DataOptions data_;
    ListOption angle_, x_, y_;
    ReportPictureOptions picture_;
    TextOption uAngle_, uX_, uY_, uMs_, uMk_, uR_, uL_;
    TextOption k_;
    bool summary_ = false;
};

}  // namespace kyvadlo
