/*
 * Shows a picture or an animation until the user ends it. With a terminal, showOnDisplay puts a
 * console on it and showFrames runs the loop with the first backend that opens; without one, a
 * simpler loop drives a window alone. Both loops pass the drawer the time since the start, so a
 * slow display skips motion instead of delaying it. The ways out of the terminal loop are turned
 * into exit statuses at the end.
 */
#include "cli/PictureShow.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "cli/CommandErrors.h"
#include "console/TerminalPort.h"
#include "console/TtyTerminal.h"
#include "display/Backends.h"
#include "display/SdlWindow.h"

namespace kyvadlo {

namespace {

constexpr int exitNoDisplay = 1;
constexpr int exitBreak = 255;
constexpr int exitTerminalLost = 129;
// A still picture needs no new frames, so this only bounds how late a key or a closed window is
// noticed.
constexpr int stillPollMs = 50;

// The order of the candidates is the order of preference. One that claims to be available may
// still fail to open and return null; the search then goes on with the next.
std::unique_ptr<PresentationBackend> openFirst(const BackendCandidates& candidates) {
    for (const BackendCandidate& c : candidates) {
        if (c.available()) {
            if (std::unique_ptr<PresentationBackend> backend = c.open()) {
                return backend;
            }
        }
    }
    return nullptr;
}

std::string noDisplayText(Language language) {
    return pick(
        language, "no window and no picture in this terminal (kitty or sixel graphics) to show it",
        "neni okno ani obrazek v tomto terminalu (grafika kitty nebo sixel), kde ho ukazat");
}

// Without a terminal only a window can show it; it ends at a key in it or
// when closed, and a signal ends the process as it would any other.
void showInWindowOnly(const FrameDrawer& draw, bool animated, Language language) {
    const std::unique_ptr<PresentationBackend> window = openFirst({sdlWindowCandidate()});
    if (!window) {
        throw CommandExit{exitNoDisplay, noDisplayText(language)};
    }
    Framebuffer frame;
    const auto start = std::chrono::steady_clock::now();
    bool drawn = false;
    for (;;) {
        // A still picture is drawn and presented on the first pass only; later passes just poll
        // the window.
        if (animated || !drawn) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            draw(frame, elapsed.count());
            window->present(frame);
            drawn = true;
        }
        if (window->poll()) {
            return;
        }
        // The pause comes on top of the drawing time, so frames are somewhat further apart than
        // animationFrameMs. The motion keeps its speed, as each frame is drawn for the measured
        // time.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(animated ? animationFrameMs : stillPollMs));
    }
}

}  // namespace

bool showFrames(Console& console, BackendCandidates candidates, const FrameDrawer& draw,
                bool animated) {
    std::unique_ptr<PresentationBackend> backend = openFirst(candidates);
    if (!backend) {
        return false;
    }
    Framebuffer frame;
    const std::int64_t start = console.port().nowMs();
    std::int64_t frameStart = start;
    draw(frame, 0.0);
    backend->present(frame);
    for (;;) {
        if (backend->poll()) {
            break;
        }
        // The picture is closed before the key is taken, because taking it can throw and the
        // console should have the screen back by then.
        if (console.isKeyWaiting()) {
            // Taking the key is where a Ctrl-C becomes the break.
            backend.reset();
            console.getKeyCode();
            break;
        }
        if (!animated) {
            console.pauseMs(stillPollMs);
            continue;
        }
        // The next frame is due a frame's time after the last one began; one
        // that took longer to go out is followed at once.
        const std::int64_t now = console.port().nowMs();
        // A frame begun at 100 ms and finished at 107 ms is followed by a pause of 13 ms. If it is
        // finished at 135 ms there is no pause, and the next frame counts from 135, not 120, so
        // lateness does not pile up.
        if (now < frameStart + animationFrameMs) {
            console.pauseMs(static_cast<std::uint16_t>(frameStart + animationFrameMs - now));
        }
        // Read again after the pause, so the frame is drawn for the moment it really starts.
        frameStart = console.port().nowMs();
        draw(frame, static_cast<double>(frameStart - start) / 1000.0);
        backend->present(frame);
    }
    return true;
}

void showOnDisplay(const FrameDrawer& draw, bool animated, const std::string& title,
                   Language language) {
    std::string reason;
    const std::unique_ptr<TtyTerminal> tty = TtyTerminal::open(reason);
    if (!tty) {
        showInWindowOnly(draw, animated, language);
        return;
    }
    try {
        // The inner block destroys the console before the terminal under it is restored; the
        // result has to outlive that block.
        bool shown = false;
        {
            Console console(*tty);
            console.writeLine(title);
            console.writeLine(pick(language, "A key, or closing the window, ends it.",
                                   "Klavesa nebo zavreni okna ho ukonci."));
            console.paint();
            shown = showFrames(console, presentationBackends(console), draw, animated);
            console.close();
        }
        tty->restore();
        if (!shown) {
            // This exit also passes through the last handler below, so restore is called a second
            // time on this path.
            throw CommandExit{exitNoDisplay, noDisplayText(language)};
        }
    } catch (const BreakExit&) {
        tty->restore(/*discardInput=*/true);
        throw CommandExit{exitBreak, {}};
    } catch (const SignalExit& s) {
        tty->restore();
        // For example, signal 15 gives status 143.
        throw CommandExit{128 + s.signal, {}};
    } catch (const TerminalLost&) {
        // The one way out without a restore: there is no terminal left to put back.
        throw CommandExit{exitTerminalLost, {}};
    } catch (...) {
        // A failure of the drawing itself: the terminal as it was, then on.
        tty->restore();
        throw;
    }
}

}  // namespace kyvadlo
