#pragma once

#include <string>

#include "analysis/SpeedReport.h"
#include "cli/Command.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"

namespace kyvadlo {

// kyvadlo speed [PARAMETERS] (--angle | --x | --y) LIST [--u-...] [--format ...]:
// the bullet speed for each measured deflection, without and with drag,
// and the statistics of the series.
class SpeedCommand : public Command {
public:
    std::string name() const override { return "speed"; }
    std::string summary(Language language) const override;
    void addOptions(CLI::App& command, Language language) override;
    void run(std::ostream& out, Language language) override;

private:
    // A text option with its parsed presence.
    struct TextOption {
        std::string text;
        CLI::Option* option = nullptr;
        bool given() const;
    };
    // The measured kind and its values from --angle, --x or --y.
    Measured measuredKind(Language language) const;
    InputUncertainties uncertainties(Measured measured, Language language) const;

    ParameterOptions parameters_;
    OutputOptions output_;
    TextOption angle_, x_, y_;
    TextOption uAngle_, uX_, uY_, uMs_, uMk_, uR_, uL_;
};

}  // namespace kyvadlo
