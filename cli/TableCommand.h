#pragma once

#include <string>

#include "cli/Command.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"
#include "cli/PictureOptions.h"

namespace kyvadlo {

// kyvadlo table [PARAMETERS] --vs FROM:TO:STEP [--format ...]: the
// deflection without and with drag for a range of bullet speeds.
class TableCommand : public Command {
public:
    std::string name() const override { return "table"; }
    std::string summary() const override;
    void addOptions(CLI::App& command) override;
    void run(std::ostream& out) override;

private:
    CLI::App* command_ = nullptr;
    ParameterOptions parameters_;
    OutputOptions output_;
    ReportPictureOptions picture_;
    std::string range_;
    CLI::Option* rangeOption_ = nullptr;
};

}  // namespace kyvadlo
