// kyvadlo on a web page: the same dialogue on the page's terminal. Each run
// of the page's program is one run of the dialogue; its status goes to the
// page, which then offers to start again.
//
// The parameter file lives in the folder /data, kept in the browser's
// IndexedDB; the page copies it there before the run and back whenever it
// changed (page/page.js).

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "console/Console.h"
#include "dialogue/Driver.h"
#include "dialogue/RunState.h"
#include "graphics/Graphics.h"
#include "real/RunTimeError.h"
#include "web/PageTerminal.h"

namespace {

using namespace kyvadlo;

// The statuses of the terminal program, so that the page reports the same.
constexpr int exitBreak = 255;
constexpr int exitGraphicsError = 1;

// clang-format off
EM_ASYNC_JS(void, pageOpenStorage, (), {
    await Module.page.openStorage(FS, IDBFS);
});

EM_ASYNC_JS(void, pageSaveStorage, (), {
    await Module.page.saveStorage();
});
// clang-format on

// "Runtime error NNN at WHERE." where the terminal program writes it: at the
// cursor, after the last paint.
void writeRunTimeErrorMessage(TerminalPort& terminal, const RunTimeError& e) {
    const std::string where = e.where.empty() ? "kyvadlo" : e.where;
    char text[256];
    std::snprintf(text, sizeof text, "Runtime error %03d at %s.\r\n", e.code, where.c_str());
    terminal.write(text);
}

// Runs the dialogue and closes the console; the status of the way out. The
// page's terminal has no modes to restore, and it cannot hang up.
int run(Console& console, TerminalPort& terminal) {
    try {
        try {
            RunState state;
            runDialogue(console, state);
        } catch (const GraphicsNotInitialized&) {
            console.writeLine("BGI Error: Graphics not initialized (use InitGraph)");
            console.close();
            return exitGraphicsError;
        }
        console.close();
        return 0;
    } catch (const RunTimeError& e) {
        console.paint();
        writeRunTimeErrorMessage(terminal, e);
        return e.code;
    } catch (const BreakExit&) {
        terminal.discardInput();
        return exitBreak;
    } catch (const SignalExit& s) {
        return 128 + s.signal;
    }
}

}  // namespace

int main() {
    pageOpenStorage();
    PageTerminal terminal;
    int status = 0;
    {
        Console console(terminal);
        status = run(console, terminal);
    }
    pageSaveStorage();
    // main's return after a wait in the browser reaches no one: the page
    // learns the status from the exit (Module.onExit).
    emscripten_force_exit(status);
    return status;
}
