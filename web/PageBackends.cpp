// The ways of showing the picture in the browser: the page's canvas alone.
// The page's terminal has no pictures of its own to probe for.

#include "display/Backends.h"
#include "web/CanvasPicture.h"

namespace kyvadlo {

BackendCandidates presentationBackends(Console&) {
    return BackendCandidates{canvasCandidate()};
}

}  // namespace kyvadlo
