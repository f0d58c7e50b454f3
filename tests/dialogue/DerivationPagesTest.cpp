#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/Screen.h"
#include "dialogue/DerivationPages.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/Keys.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {
namespace {

using Page = std::vector<std::string>;

constexpr int screenRows = 25;

Page programLines(int page) {
    const auto lines = derivationPageLines(Edition::original, page);
    return Page(lines.begin(), lines.end());
}

std::string withoutTrailingBlanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The 25 rows that page `page` leaves on a cleared screen.
Page expectedRows(int page) {
    Page rows(screenRows);
    const Page lines = programLines(page);
    for (std::size_t i = 0; i < lines.size() && i < rows.size(); ++i) {
        rows[i] = withoutTrailingBlanks(lines[i]);
    }
    return rows;
}

Page screenRowsOf(const Console& console) {
    Page rows;
    for (int r = 1; r <= console.screen().rows(); ++r) {
        rows.push_back(console.screen().row(r));
    }
    return rows;
}

// FNV-1a over every page's lines, each ended by LF. The pages must stay
// character for character as they are, trailing blanks included; a change to
// them changes this value and must be deliberate.
std::uint64_t fingerprintOfThePages() {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (int page = 1; page <= derivationPageCount; ++page) {
        for (const std::string& line : programLines(page)) {
            for (const char c : line) {
                add(static_cast<unsigned char>(c));
            }
            add('\n');
        }
    }
    return hash;
}

TEST(DerivationPageTexts, StayCharacterForCharacter) {
    EXPECT_EQ(fingerprintOfThePages(), 0x5e3b1be3caa8cf32ull)
        << std::hex << fingerprintOfThePages();
}

TEST(DerivationPageTexts, LongestLinesHave79Characters) {
    std::size_t longest = 0;
    std::set<std::pair<int, int>> longestAt;  // page, line
    for (int page = 1; page <= derivationPageCount; ++page) {
        const Page lines = programLines(page);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].size() > longest) {
                longest = lines[i].size();
                longestAt.clear();
            }
            if (lines[i].size() == longest) {
                longestAt.emplace(page, static_cast<int>(i) + 1);
            }
        }
    }
    EXPECT_EQ(longest, 79u);
    EXPECT_EQ(longestAt, (std::set<std::pair<int, int>>{{2, 2}, {2, 4}, {2, 5}}));
}

struct Layout {
    int page;
    int rowsUsed;      // lines written, the empty line and the footer included
    int footerColumn;  // where the footer's first character lands
    const char* footer;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << "page " << l.page;
}

class DerivationPageLayout : public testing::TestWithParam<Layout> {};

// Drawn over a screen full of other text: the page is all that is left, row 1
// is its first line (nothing scrolled), and the cursor rests at column 1 of
// the row below the footer.
TEST_P(DerivationPageLayout, FillsItsRowsFromTheTopWithTheFooterLast) {
    const Layout& l = GetParam();
    FakeTerminal term;
    Console console(term);
    for (int r = 1; r < screenRows; ++r) {
        console.writeLine(std::string(79, '#'));
    }

    showDerivationPage(console, Edition::original, l.page);

    EXPECT_EQ(programLines(l.page).size(), static_cast<std::size_t>(l.rowsUsed));
    EXPECT_EQ(screenRowsOf(console), expectedRows(l.page));
    EXPECT_EQ(console.screen().row(l.rowsUsed),
              std::string(static_cast<std::size_t>(l.footerColumn - 1), ' ') + l.footer);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    EXPECT_EQ(console.screen().cursorRow(), l.rowsUsed + 1);
    EXPECT_EQ(console.screen().beeps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    AllPages, DerivationPageLayout,
    testing::Values(Layout{1, 22, 70, "Page Down"}, Layout{2, 24, 61, "Page Up/Page Down"},
                    Layout{3, 24, 61, "Page Up/Page Down"}, Layout{4, 14, 60, "Page Up/Page Down"}),
    [](const testing::TestParamInfo<Layout>& p) { return "Page" + std::to_string(p.param.page); });

// The tallest pages end with the cursor on the screen's last row: a single
// further line end would scroll, so none may be written.
TEST(DerivationPageLayout, TallestPageLeavesTheCursorAtTheStartOfRow25) {
    FakeTerminal term;
    Console console(term);
    showDerivationPage(console, Edition::original, 2);
    EXPECT_EQ(console.screen().cursorRow(), screenRows);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    EXPECT_EQ(console.screen().row(1), "4) Pohyb kyvadla po zasahu:");
}

struct PagingCase {
    const char* name;
    // Each step is one read of the terminal; a pause follows it, so that a
    // lone ESC counts as the Esc key.
    std::vector<std::string> steps;
    bool leaves;  // the browser returns; otherwise it waits when the keys run out
    int pageOnScreen;
    unsigned char lastValue;  // the key value read last, kept in answerLetter
};

void PrintTo(const PagingCase& c, std::ostream* os) {
    *os << c.name;
}

class DerivationPaging : public testing::TestWithParam<PagingCase> {};

TEST_P(DerivationPaging, ShowsThePageTheKeysLeadTo) {
    const PagingCase& c = GetParam();
    FakeTerminal term;
    for (const std::string& step : c.steps) {
        term.type(step).idle(100);
    }
    Console console(term);
    RunState state;

    if (c.leaves) {
        EXPECT_NO_THROW(showDerivationPages(console, state));
    } else {
        // The fake terminal ends a wait without a time limit once the script
        // is used up: the browser was still waiting for a key.
        EXPECT_THROW(showDerivationPages(console, state), TerminalLost);
    }

    EXPECT_EQ(screenRowsOf(console), expectedRows(c.pageOnScreen));
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    EXPECT_EQ(console.screen().cursorRow(),
              static_cast<int>(programLines(c.pageOnScreen).size()) + 1);
    EXPECT_EQ(console.screen().beeps(), 0u);
    EXPECT_EQ(state.answerLetter, c.lastValue);
}

// Going back to a shorter page shows whether the page is drawn anew: any
// character of the longer page left behind would show.
INSTANTIATE_TEST_SUITE_P(
    Keys, DerivationPaging,
    testing::Values(
        PagingCase{"WithoutKeysPage1Waits", {}, false, 1, 0},
        PagingCase{"PageUpOnPage1DoesNothing", {pageUp}, false, 1, 73},
        PagingCase{"CapitalIOnPage1DoesNothing", {"I"}, false, 1, 73},
        PagingCase{"PageDownShowsPage2", {pageDown}, false, 2, 81},
        PagingCase{"DownDownUpShowsPage2Anew", {pageDown, pageDown, pageUp}, false, 2, 73},
        PagingCase{"CapitalQQIShowsPage2Anew", {"Q", "Q", "I"}, false, 2, 73},
        PagingCase{"DownUpShowsPage1Anew", {pageDown, pageUp}, false, 1, 73},
        PagingCase{"BackFromPage4StopsAtPage1",
                   {pageDown, pageDown, pageDown, pageUp, pageUp, pageUp, pageUp},
                   false,
                   1,
                   73},
        PagingCase{"OtherKeysDoNothingOnPage1",
                   {"q", "i", "\r", "\x1b", "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "P", "R"},
                   false,
                   1,
                   'R'},
        // Home (71), End (79), Insert (82), Delete (83) lie next to the two
        // scan codes that act.
        PagingCase{"OtherKeysDoNothingOnPage3",
                   {pageDown, pageDown, "q", "i", "\r", "\x1b", "\x1b[A", "\x1b[B", "\x1b[H",
                    "\x1b[F", "\x1b[2~", "\x1b[3~"},
                   false,
                   3,
                   83},
        PagingCase{"OtherKeysDoNothingOnPage4",
                   {pageDown, "Q", pageDown, "q", "\r", "\x1b", "\x1b[D"},
                   false,
                   4,
                   75},
        PagingCase{"FourPageDownsLeave", {pageDown, pageDown, pageDown, pageDown}, true, 4, 81},
        PagingCase{"FourQsLeave", {"QQQQ"}, true, 4, 81},
        PagingCase{"KeysTypedAheadAreTakenInOrder",
                   {std::string(pageDown) + "q" + pageDown + pageUp + "\r" + pageDown + "Q" + "Q"},
                   true,
                   4,
                   81},
        PagingCase{"BackAndForthThenLeave",
                   {pageDown, pageDown, pageUp, "i", "I", "Q", "Q", "Q", pageDown},
                   true,
                   4,
                   81}),
    [](const testing::TestParamInfo<PagingCase>& p) { return std::string(p.param.name); });

// Keys after the one that leaves page 4 are not the browser's: the next
// question of the dialogue gets them.
TEST(DerivationPagingEnd, LeavesTheKeysAfterTheLastPageQueued) {
    FakeTerminal term;
    term.type(std::string(pageDown) + pageDown + pageDown + pageDown + "n");
    Console console(term);
    RunState state;

    showDerivationPages(console, state);

    EXPECT_EQ(state.answerLetter, 81);
    EXPECT_EQ(console.getKeyCode(), 'n');
}

}  // namespace
}  // namespace kyvadlo
