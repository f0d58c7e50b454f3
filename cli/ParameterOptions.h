#pragma once

#include <string>

#include "cli/Warnings.h"
#include "physics/PendulumParameters.h"
#include "texts/CommandTexts.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kyvadlo {

// The PARAMETERS of every computing command: --ms --mk --r --l, and
// --params FILE for those left out. The file is only read, never written.
class ParameterOptions {
public:
    void addTo(CLI::App& command, const CommandWords& words);

    // The four values: those given on the command line, the others from the
    // parameter file. Throws UsageError for a malformed value and
    // CommandFailure when the file is needed and cannot be read. A mass
    // typed negative is said to `warnings`, when given.
    PendulumParameters resolve(Warnings* warnings = nullptr) const;

private:
    std::string ms_, mk_, r_, l_;
    std::string file_;
    CLI::Option* msOption_ = nullptr;
    CLI::Option* mkOption_ = nullptr;
    CLI::Option* rOption_ = nullptr;
    CLI::Option* lOption_ = nullptr;
};

}  // namespace kyvadlo
