// The two computations through the real dialogue: the parameters loaded from
// a prepared file, the menu answer and the values typed, the printed screen
// compared row by row.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ComputationCases.h"
#include "tests/e2e/Expectations.h"

namespace kyvadlo::e2e {
namespace {

const Lines menuLoaded = menuAfterLoading();

class DeflectionTest : public testing::TestWithParam<RunCase> {};
TEST_P(DeflectionTest, PrintsBothDeflectionsAndTheCoefficients) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Computation, DeflectionTest, testing::ValuesIn(deflectionCases()),
                         caseName<RunCase>);

class DeflectionStopTest : public testing::TestWithParam<RunCase> {};
TEST_P(DeflectionStopTest, StopsRightAfterTheTypedSpeed) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Computation, DeflectionStopTest, testing::ValuesIn(deflectionStopCases()),
                         caseName<RunCase>);

class BulletSpeedTest : public testing::TestWithParam<RunCase> {};
TEST_P(BulletSpeedTest, PrintsBothSpeedsAndEndsAtAKey) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Computation, BulletSpeedTest, testing::ValuesIn(bulletSpeedCases()),
                         caseName<RunCase>);

class BulletSpeedStopTest : public testing::TestWithParam<RunCase> {};
TEST_P(BulletSpeedStopTest, StopsWithoutWaitingForAKey) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Computation, BulletSpeedStopTest,
                         testing::ValuesIn(bulletSpeedStopCases()), caseName<RunCase>);
const Lines speedMenu = speedMenuLoaded();

// The run ends only once a key is typed after the two speeds.
TEST(BulletSpeedWaitTest, WaitsForAKeyAfterTheSpeeds) {
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    PtySession s(box, kyvadlo());
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"n", "n", "2", "1", "90"}));
    const auto shown =
        screenOf(concat({speedMenu,
                         {"1", expectedRow(DialogueText::anglePrompt, "90"),
                          expectedRow(DialogueText::speedWithoutDragResult, "447.37414"),
                          expectedRow(DialogueText::speedWithDragResult, "448.46124"), ""}}));
    ASSERT_TRUE(waitForScreen(s, shown));
    EXPECT_FALSE(s.endsWithin(std::chrono::milliseconds(500)));
    s.type("q");
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_TRUE(showsScreen(s, shown));
    expectTerminalRestored(s);
}

// Without a display the graph cannot start: its message goes right below
// the answer, and the run ends with 1.
class GraphFailureTest : public testing::TestWithParam<RunCase> {};
TEST_P(GraphFailureTest, EndsWithTheGraphicsMessage) {
    runCase(GetParam());
}
const Lines graphFailed = {expectedText(DialogueText::graphicsNotInitialized), ""};
INSTANTIATE_TEST_SUITE_P(
    Computation, GraphFailureTest,
    testing::Values(
        RunCase{
            "answer_1", typicalParameterFileByHand, answers({"n", "n", "1", "300", "1"}),
            concat({menuLoaded, {"1"}, typicalDeflectionLines(), graphQuestion("1"), graphFailed}),
            1},
        RunCase{
            "answer_257", typicalParameterFileByHand, answers({"n", "n", "1", "300", "257"}),
            concat(
                {menuLoaded, {"1"}, typicalDeflectionLines(), graphQuestion("257"), graphFailed}),
            1}),
    caseName<RunCase>);

}  // namespace
}  // namespace kyvadlo::e2e
