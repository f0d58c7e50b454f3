#include "display/PictureShow.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "console/Endings.h"
#include "console/TerminalPort.h"
#include "console/TtyTerminal.h"
#include "display/Backends.h"
#include "display/SdlWindow.h"

namespace kyvadlo {

namespace {

constexpr int stillPollMs = 50;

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

ShowEnd nothingToShowOn() {
    return {exitStatus::noPicture, true};
}

// Without a terminal only a window can show it; it ends at a key in it or
// when closed, and a signal ends the process as it would any other.
ShowEnd showInWindowOnly(const FrameDrawer& draw, bool animated) {
    const std::unique_ptr<PresentationBackend> window = openFirst({sdlWindowCandidate()});
    if (!window) {
        return nothingToShowOn();
    }
    Framebuffer frame;
    const auto start = std::chrono::steady_clock::now();
    bool drawn = false;
    for (;;) {
        if (animated || !drawn) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            draw(frame, elapsed.count());
            window->present(frame);
            drawn = true;
        }
        if (window->poll()) {
            return {};
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(animated ? animationFrameMs : stillPollMs));
    }
}

}  // namespace

bool showFrames(Console& console, const BackendCandidates& candidates, const FrameDrawer& draw,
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
        if (now < frameStart + animationFrameMs) {
            console.pauseMs(static_cast<std::uint16_t>(frameStart + animationFrameMs - now));
        }
        frameStart = console.port().nowMs();
        draw(frame, static_cast<double>(frameStart - start) / 1000.0);
        backend->present(frame);
    }
    return true;
}

ShowEnd showOnDisplay(const FrameDrawer& draw, bool animated,
                      const std::vector<std::string>& notes) {
    std::string reason;
    const std::unique_ptr<TtyTerminal> tty = TtyTerminal::open(reason);
    if (!tty) {
        return showInWindowOnly(draw, animated);
    }
    try {
        bool shown = false;
        {
            Console console(*tty);
            for (const std::string& note : notes) {
                console.writeLine(note);
            }
            console.paint();
            shown = showFrames(console, presentationBackends(console), draw, animated);
            console.close();
        }
        tty->restore();
        return shown ? ShowEnd{} : nothingToShowOn();
    } catch (const BreakExit&) {
        tty->restore(/*discardInput=*/true);
        return {exitStatus::breakKey, false};
    } catch (const SignalExit& s) {
        tty->restore();
        return {exitStatus::ofSignal(s.signal), false};
    } catch (const TerminalLost&) {
        return {exitStatus::terminalLost, false};
    } catch (...) {
        // A failure of the drawing itself: the terminal as it was, then on.
        tty->restore();
        throw;
    }
}

}  // namespace kyvadlo
