// The swing animated in a terminal with pictures, at a speed whose
// integration needs a very fine step: a key still ends it at once, since a
// frame's integration is bounded in work (before, each frame integrated all
// the time that had passed, and the frames came further and further apart).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/ProgramInPty.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

TEST(Animation, AKeyEndsAFastSwingAtOnce) {
    Sandbox sandbox;
    std::vector<std::string> arguments{"swing"};
    arguments.insert(arguments.end(), typicalOptions.begin(), typicalOptions.end());
    arguments.insert(arguments.end(), {"--vs", "1e10"});
    ProgramInPty program(sandbox, Start{.deviceAttributes = "\x1b[?62;4c",
                                        .widthPx = 3840,
                                        .heightPx = 2400,
                                        .arguments = arguments});
    // Three seconds of frames (the terminal answering), then the key.
    // Unbounded, the fourth frame alone took seconds.
    ASSERT_FALSE(program.waitEnding(3s)) << program.screenDump();
    ASSERT_GE(program.deviceAttributesAnswered(), 1);
    program.type("x");
    const auto ending = program.waitEnding(2s);
    ASSERT_TRUE(ending) << "the animation went on after the key\n" << program.processState();
    EXPECT_EQ(ending->status, 0) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
}

}  // namespace
}  // namespace kyvadlo::reliability
