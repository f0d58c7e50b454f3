// Paging through the derivation pages with the keys a terminal sends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/Expectations.h"

namespace kyvadlo::e2e {
namespace {

// Page n, as the program's own texts have it, drawn on a cleared screen, the
// cursor below its footer.
ExpectedScreen page(int n) {
    const auto lines = derivationPageLines(Edition::original, n);
    return screenOf(concat({Lines(lines.begin(), lines.end()), {""}}));
}

const std::string arrows = "\x1b[A\x1b[B\x1b[C\x1b[D";

// Shows page 1 after the answer "ano".
void openPages(PtySession& s) {
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"ano"}));
    ASSERT_TRUE(waitForScreen(s, page(1)));
}

TEST(DerivationPagesTest, AnoShowsPageOne) {
    Sandbox box;
    PtySession s(box, kyvadlo());
    openPages(s);
    EXPECT_EQ(s.row(1), "1) Provedeme zanedbani:");
    EXPECT_EQ(s.row(22), std::string(69, ' ') + "Page Down");
}

TEST(DerivationPagesTest, PageUpOnPageOneLeavesItAlone) {
    Sandbox box;
    PtySession s(box, kyvadlo());
    openPages(s);
    s.type(pageUp);
    EXPECT_FALSE(s.endsWithin(std::chrono::milliseconds(300)));
    EXPECT_TRUE(showsScreen(s, page(1)));
    s.type(pageDown);
    EXPECT_TRUE(waitForScreen(s, page(2)));
    EXPECT_EQ(s.row(1), "4) Pohyb kyvadla po zasahu:");
    EXPECT_EQ(s.row(24), std::string(60, ' ') + "Page Up/Page Down");
}

struct PagingCase {
    std::string name;
    std::vector<std::string> keys;  // typed one group after another
    int page;                       // on the screen at the end
};
void PrintTo(const PagingCase& c, std::ostream* out) {
    *out << c.name;
}

class PagingTest : public testing::TestWithParam<PagingCase> {};
TEST_P(PagingTest, DrawsTheReachedPageAnew) {
    const PagingCase& c = GetParam();
    Sandbox box;
    PtySession s(box, kyvadlo());
    openPages(s);
    for (const std::string& group : c.keys) {
        s.type(group);
        // A lone Esc must not join the keys after it.
        EXPECT_FALSE(s.endsWithin(std::chrono::milliseconds(150)));
    }
    EXPECT_TRUE(waitForScreen(s, page(c.page)));
}
INSTANTIATE_TEST_SUITE_P(
    DerivationPages, PagingTest,
    testing::Values(PagingCase{"page_down_down_up",
                               {std::string(pageDown), std::string(pageDown), std::string(pageUp)},
                               2},
                    PagingCase{"Q_Q_I", {"Q", "Q", "I"}, 2},
                    // On page 2 each of these would show in the page reached by the last Q.
                    PagingCase{
                        "other_keys_do_nothing", {"Q", "q", "i", "\r", "\x1b", arrows, "Q"}, 3}),
    caseName<PagingCase>);

TEST(DerivationPagesTest, FourQuickPageDownsLeaveThePages) {
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    PtySession s(box, kyvadlo());
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"ano"}) + times(4, pageDown));
    EXPECT_TRUE(waitForScreen(s, screenOf({expectedText(DialogueText::parametersQuestion)})));
    s.type(answers({"n", "3"}));
    EXPECT_EQ(s.waitExit(), 0);
    expectTerminalRestored(s);
}

}  // namespace
}  // namespace kyvadlo::e2e
