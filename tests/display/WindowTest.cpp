// The desktop window under a private X server: what it shows is the
// framebuffer pixel for pixel, and a key or closing it ends the picture.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/SdlWindow.h"
#include "graphics/Palette.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/XDisplay.h"

// SDL and the desktop libraries that it loads (and partly unloads again)
// leave a few allocations behind at exit, which a sanitizer build would
// report as leaks of this test.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace kyvadlo {
namespace {

using namespace std::chrono_literals;
using testing::XWindowId;

TEST(SdlVideoDrivers, FollowTheDisplayThatTheEnvironmentNames) {
    struct Case {
        const char* wayland;
        const char* x;
        std::vector<std::string> drivers;
    };
    const std::vector<Case> cases = {
        {"wayland-0", ":0", {"wayland", "x11"}},
        {"wayland-0", nullptr, {"wayland", "x11"}},
        {nullptr, ":1", {"x11"}},
        {"", ":1", {"x11"}},
        {nullptr, nullptr, {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdlVideoDriversFor(c.wayland, c.x), c.drivers)
            << (c.wayland ? c.wayland : "unset") << " / " << (c.x ? c.x : "unset");
    }
}

TEST(SdlWindowCandidate, IsNotThereWithoutADisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(sdlWindowCandidate().available());
}

// The picture that the window must show: the typical graph, with a band of
// all 16 colours along the bottom.
Framebuffer testPicture() {
    RunState state = testing::typicalState();
    Framebuffer frame = testing::drawnGraph(state);
    for (int y = 440; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            frame.set(x, y, static_cast<std::uint8_t>(x / 40));
        }
    }
    return frame;
}

std::vector<Rgb> asRgb(const Framebuffer& frame) {
    std::vector<Rgb> rgb;
    for (std::uint8_t p : frame.pixels()) {
        rgb.push_back(standardPalette[p]);
    }
    return rgb;
}

std::string firstDifferences(const std::vector<Rgb>& expected, const std::vector<Rgb>& shown) {
    std::ostringstream out;
    int n = 0;
    for (std::size_t i = 0; i < expected.size() && i < shown.size(); ++i) {
        if (!(expected[i] == shown[i]) && ++n <= 8) {
            out << "  (" << i % 640 << "," << i / 640 << "): expected " << int{expected[i].red}
                << "," << int{expected[i].green} << "," << int{expected[i].blue} << " shown "
                << int{shown[i].red} << "," << int{shown[i].green} << "," << int{shown[i].blue}
                << "\n";
        }
    }
    out << n << " pixels differ";
    return out.str();
}

class SdlWindowTest : public testing::PrivateDisplayTest {
protected:
    void SetUp() override {
        PrivateDisplayTest::SetUp();
        if (!displayReady()) {
            return;
        }
        setenv("DISPLAY", server_->display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");

        BackendCandidate window = sdlWindowCandidate();
        ASSERT_TRUE(window.available()) << "SDL2 cannot be loaded";
        backend_ = window.open();
        ASSERT_NE(backend_, nullptr);
        backend_->present(picture_);
        const auto found = client_->findWindow("Kyvadlo", 10s);
        ASSERT_TRUE(found) << "no window titled Kyvadlo";
        window_ = *found;
    }

    void TearDown() override {
        backend_.reset();
        client_.reset();
        server_.reset();
    }

    // Polls the backend, as the graph's wait does, until it reports the
    // picture ended or the time is up.
    bool dismissedWithin(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (backend_->poll()) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Polls (so that an uncovered window is redrawn) until the window shows
    // the picture; the last screenshot either way.
    std::vector<Rgb> shownOnceDrawn() {
        const std::vector<Rgb> expected = asRgb(picture_);
        std::vector<Rgb> shown;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            EXPECT_FALSE(backend_->poll());
            shown = client_->screenshot(window_, 640, 480).value_or(std::vector<Rgb>{});
            if (shown == expected) {
                break;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return shown;
    }

    Framebuffer picture_ = testPicture();
    std::unique_ptr<PresentationBackend> backend_;
    XWindowId window_ = 0;
};

TEST_F(SdlWindowTest, ShowsTheFramebufferPixelForPixelAtScaleOne) {
    EXPECT_EQ(client_->size(window_), (std::pair<int, int>{640, 480}));
    const std::vector<Rgb> shown = shownOnceDrawn();
    const std::vector<Rgb> expected = asRgb(picture_);
    EXPECT_TRUE(shown == expected) << firstDifferences(expected, shown);

    // A later frame replaces the picture.
    picture_.clear(colour::yellow);
    backend_->present(picture_);
    const std::vector<Rgb> repainted = shownOnceDrawn();
    EXPECT_TRUE(repainted == asRgb(picture_)) << firstDifferences(asRgb(picture_), repainted);

    backend_.reset();
    EXPECT_FALSE(client_->windowExists("Kyvadlo")) << "closing graphics removes the window";
}

TEST_F(SdlWindowTest, AKeyInTheWindowEndsThePictureButAModifierAloneDoesNot) {
    shownOnceDrawn();
    client_->pressKey(window_, "Shift_L");
    client_->pressKey(window_, "Alt_L");
    EXPECT_FALSE(dismissedWithin(300ms));
    client_->pressKey(window_, "space");
    EXPECT_TRUE(dismissedWithin(10s));
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsThePicture) {
    shownOnceDrawn();
    client_->requestClose(window_);
    EXPECT_TRUE(dismissedWithin(10s));
}

}  // namespace
}  // namespace kyvadlo
