#include "display/Backends.h"

#include <memory>

#include "display/SdlWindow.h"
#include "display/TerminalImage.h"

namespace kyvadlo {

// The terminal is asked about pictures only when no window opens, and then
// once for both of its backends.
BackendCandidates presentationBackends(Console& console) {
    auto detection = std::make_shared<TerminalGraphicsDetection>(console);
    BackendCandidates candidates;
    candidates.push_back(sdlWindowCandidate());
    candidates.push_back(kittyCandidate(console, detection));
    candidates.push_back(sixelCandidate(console, detection));
    return candidates;
}

}  // namespace kyvadlo
