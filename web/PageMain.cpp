// kyvadlo on a web page: the same dialogue on the page's terminal. Each run
// of the page's program is one run of the dialogue; its status goes to the
// page, which then offers to start again.
//
// The parameter file lives in the folder /data, kept in the browser's
// IndexedDB; the page copies it there before the run and back whenever it
// changed (page/page.js).

#include <emscripten.h>

#include <cstdio>
#include <string_view>

#include "console/Console.h"
#include "dialogue/RunEnding.h"
#include "texts/Edition.h"
#include "web/PageTerminal.h"

namespace {

using namespace kyvadlo;

// clang-format off
EM_ASYNC_JS(void, pageOpenStorage, (), {
    await Module.page.openStorage(FS, IDBFS);
});

EM_ASYNC_JS(void, pageSaveStorage, (), {
    await Module.page.saveStorage();
});
// clang-format on

// The end of a run on the page: its terminal has no modes to restore, and
// the last message goes where the terminal program writes it, at the cursor
// after the last paint.
class PageEnding : public RunEnding {
public:
    explicit PageEnding(PageTerminal& terminal) : terminal_(terminal) {}

    void restore(bool discardInput) override {
        if (discardInput) {
            terminal_.discardInput();
        }
    }
    void holdStatus(int /*status*/) override {}
    void writeLastMessage(std::string_view message) override { terminal_.write(message); }
    void complain(std::string_view message) override {
        std::fwrite(message.data(), 1, message.size(), stderr);
    }

private:
    PageTerminal& terminal_;
};

// The page may choose the dialogue's edition as the program's arguments
// (Module.arguments = ["--lang", "en"]); its terminal shows UTF-8.
Edition chosenEdition(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--lang") {
            return editionNamed(argv[i + 1]).value_or(Edition::original);
        }
    }
    return Edition::original;
}

}  // namespace

int main(int argc, char** argv) {
    pageOpenStorage();
    PageTerminal terminal;
    int status = 0;
    {
        Console console(terminal);
        PageEnding ending(terminal);
        status = runDialogueToEnd(console, ending, chosenEdition(argc, argv));
    }
    pageSaveStorage();
    // main's return after a wait in the browser reaches no one: the page
    // learns the status from the exit (Module.onExit).
    emscripten_force_exit(status);
    return status;
}
