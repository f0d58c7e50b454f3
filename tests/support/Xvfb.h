#pragma once

// A private X server for the window tests and the window benchmark.

#include <sys/types.h>

#include <optional>
#include <string>

namespace kyvadlo::testing {

// Xvfb on a display number of its own choosing, stopped with the object.
class XvfbServer {
public:
    // The Xvfb program on PATH, if it is installed.
    static std::optional<std::string> executable();

    explicit XvfbServer(const std::string& executable);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !display_.empty(); }
    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace kyvadlo::testing
