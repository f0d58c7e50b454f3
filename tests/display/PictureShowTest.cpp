// The frames of a picture shown on a fake terminal: how they keep time and
// what ends them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "console/Console.h"
#include "display/PictureShow.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/GraphTesting.h"

namespace kyvadlo {
namespace {

struct Drawn {
    std::vector<double> seconds;
};

FrameDrawer recording(std::shared_ptr<Drawn> drawn) {
    return [drawn](Framebuffer& frame, double seconds) {
        drawn->seconds.push_back(seconds);
        frame.clear(static_cast<std::uint8_t>(drawn->seconds.size() % 16));
    };
}

TEST(PictureShow, AnimatedFramesKeepTrueTimeUntilAKey) {
    FakeTerminal term;
    term.idle(1000).type("x");
    Console console(term);
    auto log = std::make_shared<testing::CaptureLog>();
    auto drawn = std::make_shared<Drawn>();
    BackendCandidates candidates{testing::absentCandidate(), testing::captureCandidate(log)};
    EXPECT_TRUE(showFrames(console, candidates, recording(drawn), /*animated=*/true));
    // 50 frames a second for a second, each drawn for the time it goes out.
    EXPECT_NEAR(static_cast<double>(log->presents), 50.0, 2.0);
    EXPECT_EQ(static_cast<std::size_t>(log->presents), drawn->seconds.size());
    EXPECT_EQ(drawn->seconds.front(), 0.0);
    for (std::size_t i = 1; i < drawn->seconds.size(); ++i) {
        EXPECT_NEAR(drawn->seconds[i] - drawn->seconds[i - 1], 0.020, 1e-9) << i;
    }
    EXPECT_NEAR(drawn->seconds.back(), 1.0, 0.03);
    EXPECT_FALSE(log->open);
    EXPECT_EQ(term.unreadInput(), "");  // the key that ended it is taken
}

// A display that takes 90 ms to take each frame, as a terminal over a slow
// link whose writes block meanwhile.
class SlowBackend final : public PresentationBackend {
public:
    SlowBackend(Console& console, int& presents) : console_(console), presents_(presents) {}
    void present(const Framebuffer&) override {
        ++presents_;
        console_.pauseMs(90);
    }
    bool poll() override { return false; }

private:
    Console& console_;
    int& presents_;
};

TEST(PictureShow, ASlowDisplayGetsFewerFramesEachForItsOwnTime) {
    FakeTerminal term;
    term.idle(1000).type("x");
    Console console(term);
    int presents = 0;
    auto drawn = std::make_shared<Drawn>();
    const BackendCandidate slow{"slow", [] { return true; },
                                [&]() -> std::unique_ptr<PresentationBackend> {
                                    return std::make_unique<SlowBackend>(console, presents);
                                }};
    EXPECT_TRUE(showFrames(console, {slow}, recording(drawn), /*animated=*/true));
    // A frame every 90 ms, not every 20: the motion skips what the display
    // had no time for and still ends where the clock is.
    EXPECT_NEAR(static_cast<double>(presents), 1000.0 / 90, 1.5);
    for (std::size_t i = 1; i < drawn->seconds.size(); ++i) {
        EXPECT_NEAR(drawn->seconds[i] - drawn->seconds[i - 1], 0.090, 1e-9) << i;
    }
    EXPECT_GT(drawn->seconds.back(), 0.85);
}

TEST(PictureShow, AStillPictureIsDrawnOnceAndTheWindowClosedEndsIt) {
    FakeTerminal term;
    Console console(term);
    auto log = std::make_shared<testing::CaptureLog>();
    log->dismissAfterPolls = 5;
    auto drawn = std::make_shared<Drawn>();
    EXPECT_TRUE(showFrames(console, {testing::captureCandidate(log)}, recording(drawn),
                           /*animated=*/false));
    EXPECT_EQ(drawn->seconds.size(), 1u);
    EXPECT_EQ(log->presents, 1);
    EXPECT_EQ(log->polls, 5);
}

TEST(PictureShow, CtrlCIsTheBreakAndNothingToShowOnIsFalse) {
    FakeTerminal term;
    term.idle(200).interrupt();
    Console console(term);
    auto log = std::make_shared<testing::CaptureLog>();
    auto drawn = std::make_shared<Drawn>();
    EXPECT_THROW(showFrames(console, {testing::captureCandidate(log)}, recording(drawn), true),
                 BreakExit);
    EXPECT_FALSE(log->open);

    FakeTerminal quiet;
    Console other(quiet);
    EXPECT_FALSE(showFrames(other, {testing::absentCandidate(), testing::failingCandidate()},
                            recording(drawn), true));
}

}  // namespace
}  // namespace kyvadlo
