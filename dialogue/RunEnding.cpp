#include "dialogue/RunEnding.h"

#include <cstdio>
#include <new>

#include "dialogue/Driver.h"
#include "dialogue/RunState.h"
#include "graphics/Graphics.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

std::string runTimeErrorMessage(const RunTimeError& e) {
    const std::string where = e.where.empty() ? "kyvadlo" : e.where;
    char code[16];
    std::snprintf(code, sizeof code, "%03d", e.code);
    const Placeholder values[] = {{"code", code}, {"where", where}};
    return filledIn(dialogueText(Edition::original, DialogueText::runTimeError), values) + "\r\n";
}

namespace {

int endWithRunTimeError(RunEnding& ending, const RunTimeError& e) {
    ending.restore(false);
    ending.holdStatus(e.code);
    ending.writeLastMessage(runTimeErrorMessage(e));
    return e.code;
}

}  // namespace

int runDialogueToEnd(Console& console, RunEnding& ending) {
    try {
        try {
            RunState state;
            runDialogue(console, state);
        } catch (const GraphicsNotInitialized&) {
            console.writeLine(
                dialogueText(Edition::original, DialogueText::graphicsNotInitialized));
            console.close();
            ending.restore(false);
            return exitStatus::noPicture;
        }
        console.close();
        ending.restore(false);
        return 0;
    } catch (const RunTimeError& e) {
        console.paint();
        return endWithRunTimeError(ending, e);
    } catch (const BreakExit&) {
        ending.restore(/*discardInput=*/true);
        return exitStatus::breakKey;
    } catch (const SignalExit& s) {
        ending.restore(false);
        return exitStatus::ofSignal(s.signal);
    } catch (const TerminalLost&) {
        return exitStatus::terminalLost;
    } catch (const OutputFailed&) {
        ending.restore(false);
        ending.complain("kyvadlo: the output could not be written (run-time error 101)\n");
        return errc::diskWriteError;
    } catch (const InputEnded&) {
        ending.restore(false);
        ending.complain(std::string(dialogueText(Edition::original, DialogueText::inputEnded)) +
                        "\n");
        return exitStatus::inputEnded;
    } catch (const std::bad_alloc&) {
        // Out of memory: nothing more is drawn, which could need more.
        return endWithRunTimeError(ending, RunTimeError{errc::heapOverflow, ""});
    }
}

}  // namespace kyvadlo
