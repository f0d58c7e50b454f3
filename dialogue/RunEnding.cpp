/*
 * Maps each handled way out of a dialogue run to the terminal's restored modes, a last message
 * where one is due, and an exit status. A normal end closes the console before restoring the
 * terminal; the failure paths restore it without closing, and do so before any message is written.
 */
#include "dialogue/RunEnding.h"

#include <cstdio>
#include <new>

#include "dialogue/Driver.h"
#include "dialogue/RunState.h"
#include "graphics/Graphics.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

std::string runTimeErrorMessage(const RunTimeError& e, Edition edition) {
    const std::string where = e.where.empty() ? "kyvadlo" : e.where;
    char code[16];
    // Pads to three digits, so code 6 reads "006"; a longer code is kept whole.
    std::snprintf(code, sizeof code, "%03d", e.code);
    const Placeholder values[] = {{"code", code}, {"where", where}};
    std::string message =
        filledIn(dialogueText(edition, DialogueText::runTimeError), values) + "\r\n";
    if (const std::string_view help = runTimeHelp(edition, e.code); !help.empty()) {
        message.append(help);
        message += "\r\n";
    }
    return message;
}

namespace {

int endWithRunTimeError(RunEnding& ending, const RunTimeError& e, Edition edition) {
    // The order matters: the message needs the terminal's own modes back, and the status must be
    // held before writing, so that a signal during the message cannot change it.
    ending.restore(false);
    ending.holdStatus(e.code);
    ending.writeLastMessage(runTimeErrorMessage(e, edition));
    return e.code;
}

}  // namespace

int runDialogueToEnd(Console& console, RunEnding& ending, Edition edition) {
    try {
        // The inner try lets the missing picture end like a normal run, while a failure in its
        // handler's own writing or closing still reaches the outer handlers.
        try {
            RunState state;
            state.edition = edition;
            runDialogue(console, state);
        } catch (const GraphicsNotInitialized&) {
            console.writeLine(dialogueText(edition, DialogueText::graphicsNotInitialized));
            console.close();
            ending.restore(false);
            return exitStatus::noPicture;
        }
        console.close();
        ending.restore(false);
        return 0;
    } catch (const RunTimeError& e) {
        // Brings what the dialogue wrote onto the screen before the error message follows it.
        console.paint();
        return endWithRunTimeError(ending, e, edition);
    } catch (const BreakExit&) {
        // Keys typed ahead are dropped with the run they were meant for.
        ending.restore(/*discardInput=*/true);
        return exitStatus::breakKey;
    } catch (const SignalExit& s) {
        ending.restore(false);
        return exitStatus::ofSignal(s.signal);
    } catch (const TerminalLost&) {
        // With the terminal gone there are no modes to restore and no message to show.
        return exitStatus::terminalLost;
    } catch (const OutputFailed&) {
        ending.restore(false);
        ending.complain("kyvadlo: the output could not be written (run-time error 101)\n");
        return errc::diskWriteError;
    } catch (const InputEnded&) {
        ending.restore(false);
        ending.complain(std::string(dialogueText(edition, DialogueText::inputEnded)) + "\n");
        return exitStatus::inputEnded;
    } catch (const std::bad_alloc&) {
        // Out of memory: nothing more is drawn, which could need more.
        return endWithRunTimeError(ending, RunTimeError{errc::heapOverflow, ""}, edition);
    }
}

}  // namespace kyvadlo
