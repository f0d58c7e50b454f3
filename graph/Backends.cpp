/*
 * Offers the SDL window as the only way of showing the picture.
 */
#include "graph/Backends.h"

#include "graph/SdlWindow.h"

namespace kyvadlo {

BackendCandidates presentationBackends(Console& /*console*/) {
    BackendCandidates candidates;
    candidates.push_back(sdlWindowCandidate());
    return candidates;
}

}  // namespace kyvadlo
