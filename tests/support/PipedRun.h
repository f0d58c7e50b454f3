#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo::e2e {

// How a program run with files for its standard streams ended.
struct PipedRun {
    int status = -1;  // exit code, or minus the signal that killed it
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `argv` (the program first) in `folder`, without a controlling
// terminal, `input` on its standard input, and our environment without
// DISPLAY, WAYLAND_DISPLAY, TERM and the locale variables, plus the
// NAME=VALUE `environment` entries. The streams are
// files, so that none can fill up and stall the others.
PipedRun runPiped(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                  std::string_view input, const std::vector<std::string>& environment = {});

// The same in a scratch folder of its own, removed after the run, with the
// streams inside it too, so that runs in parallel never share a file.
PipedRun runPipedInScratch(std::string_view purpose, const std::vector<std::string>& argv,
                           std::string_view input);

}  // namespace kyvadlo::e2e
