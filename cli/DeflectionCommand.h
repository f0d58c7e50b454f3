#pragma once

#include <string>

#include "cli/Command.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"

namespace kyvadlo {

// kyvadlo deflection [PARAMETERS] --vs SPEED [--format ...]: the deflection
// without and with drag, the balance coefficients and the energy ledger.
class DeflectionCommand : public Command {
public:
    std::string name() const override { return "deflection"; }
    std::string summary() const override;
    void addOptions(CLI::App& command) override;
    void run(std::ostream& out) override;

private:
    ParameterOptions parameters_;
    OutputOptions output_;
    std::string vs_;
    CLI::Option* vsOption_ = nullptr;
};

}  // namespace kyvadlo
