#include "dialogue/DerivationPages.h"

#include "text/NumberText.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

namespace {

// The values are compared as getKeyCode gives them, with no regard to a 0
// before them: the scan codes of Page Up and Page Down are also the codes of
// the typed letters I and Q, which therefore page as well.
constexpr unsigned char pageUpValue = 73;
constexpr unsigned char pageDownValue = 81;

// The page that a value leads to from `page`, or `page` itself when the
// value does nothing there. derivationPageCount + 1 means leaving.
int nextPage(int page, unsigned char value) {
    if (value == pageDownValue) {
        return page + 1;
    }
    if (value == pageUpValue && page > 1) {
        return page - 1;
    }
    return page;
}

}  // namespace

void showDerivationPage(Console& console, Edition edition, int page) {
    console.clearScreen();
    for (std::string_view line : derivationPageLines(edition, page)) {
        console.writeLine(line);
    }
}

void showDerivationPages(Console& console, RunState& state) {
    // A stream of lines has no paging: every page follows the one before,
    // each under a line that names it, so that a screen reader can read on.
    if (console.streamsLines()) {
        for (int page = 1; page <= derivationPageCount; ++page) {
            console.clearScreen();
            console.writeLine("--- " + formatInteger(page) + "/" +
                              formatInteger(derivationPageCount) + " ---");
            for (std::string_view line : derivationPageLines(state.edition, page)) {
                console.writeLine(line);
            }
        }
        return;
    }
    int page = 1;
    showDerivationPage(console, state.edition, page);
    for (;;) {
        state.answerLetter = console.getKeyCode();
        const int next = nextPage(page, state.answerLetter);
        if (next == page) {
            continue;  // ignored without a trace: no redraw, no sound
        }
        if (next > derivationPageCount) {
            return;  // the last page stays on screen; the driver clears it
        }
        page = next;
        showDerivationPage(console, state.edition, page);
    }
}

}  // namespace kyvadlo
