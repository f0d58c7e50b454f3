#pragma once

// A client of the private X server (tests/support/Xvfb.h) that looks at the
// program's window as a user would: finds it, takes a screenshot, presses
// keys in it and closes it.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Palette.h"
#include "tests/support/Xvfb.h"

struct _XDisplay;

namespace kyvadlo::testing {

using XWindowId = unsigned long;

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // A mapped top-level window with this title, if one appears in time.
    std::optional<XWindowId> findWindow(const std::string& title,
                                        std::chrono::milliseconds timeout);
    // Whether any top-level window, mapped or not, has this title now.
    bool windowExists(const std::string& title);
    // The window's inner size in pixels.
    std::pair<int, int> size(XWindowId window);
    // The window's pixels, row by row; none while it cannot be read.
    std::optional<std::vector<Rgb>> screenshot(XWindowId window, int width, int height);

    // A key pressed and released in the window, as the keyboard sends it,
    // named by its X keysym ("space", "Shift_L").
    void pressKey(XWindowId window, const char* keysym);
    // What a window manager sends when the user closes the window.
    void requestClose(XWindowId window);

private:
    std::vector<XWindowId> topLevelWindows();
    std::optional<std::string> titleOf(XWindowId window);

    _XDisplay* display_ = nullptr;
};

// A fixture whose every test has a private X server and a client connected
// to it; the test skips where Xvfb is not installed. A fixture derived from
// it calls PrivateDisplayTest::SetUp() first and goes on with its own only
// when displayReady().
class PrivateDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    bool displayReady() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<XClient> client_;
};

}  // namespace kyvadlo::testing
