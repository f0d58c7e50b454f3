#include "display/Backends.h"

#include <memory>

#include "display/SdlWindow.h"
#include "display/TerminalImage.h"

namespace kyvadlo {

// The terminal is asked about pictures only when no window opens, and then
// once for both of its backends.
BackendCandidates presentationBackends(Console& console) {
    BackendCandidates candidates;
    candidates.push_back(sdlWindowCandidate());
    // A stream of lines has no picture in it: only a window can show one.
    if (console.streamsLines()) {
        return candidates;
    }
    auto detection = std::make_shared<TerminalGraphicsDetection>(console);
    candidates.push_back(kittyCandidate(console, detection));
    candidates.push_back(sixelCandidate(console, detection));
    return candidates;
}

}  // namespace kyvadlo
