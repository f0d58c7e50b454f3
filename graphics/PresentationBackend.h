#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Framebuffer.h"

namespace kyvadlo {

// One way of showing the framebuffer to the user: a desktop window, an image
// in the terminal. The drawing never knows which one is in use.
class PresentationBackend {
public:
    virtual ~PresentationBackend() = default;

    // Shows the picture as the framebuffer holds it now.
    virtual void present(const Framebuffer& frame) = 0;

    // Handles what happened to the picture since the last call (a window
    // uncovered is redrawn) and tells whether the user has ended it there:
    // a key in the picture, or the picture closed.
    virtual bool poll() = 0;
};

// A backend that may be able to show the picture here. Detection asks each
// candidate in turn whether it can; initialisation opens the first that
// opens.
struct BackendCandidate {
    std::string name;
    // A cheap test that shows nothing: is what this backend needs present?
    std::function<bool()> available;
    // Opens the backend; null when that fails after all.
    std::function<std::unique_ptr<PresentationBackend>()> open;
};

using BackendCandidates = std::vector<BackendCandidate>;

// A backend that shows nothing: the picture stays in the framebuffer, for
// whoever takes it from there (a PNG file, a test, a benchmark).
BackendCandidate framebufferOnlyCandidate();

}  // namespace kyvadlo
