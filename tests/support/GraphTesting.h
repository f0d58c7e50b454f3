#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dialogue/RunState.h"
#include "graphics/Framebuffer.h"
#include "graphics/Graphics.h"
#include "graphics/PresentationBackend.h"

namespace kyvadlo::testing {

// What a capturing backend saw; shared with the test, which outlives it.
struct CaptureLog {
    Framebuffer lastPresented;
    int presents = 0;
    int polls = 0;
    bool open = false;
    // poll() reports the picture ended once it has been polled this often;
    // never when unset.
    std::optional<int> dismissAfterPolls;
};

// A backend that shows nothing: it keeps a copy of every presented frame.
BackendCandidate captureCandidate(std::shared_ptr<CaptureLog> log);

// A candidate that is there but fails to open, and one that is not there.
BackendCandidate failingCandidate();
BackendCandidate absentCandidate();

// The run state after the first worked example: ms = 0.01, mk = 1,
// r = 0.05, l = 1 and vs = 300, coefficients from the model.
RunState typicalState();

// The balance graph of `state` as the framebuffer holds it after drawing.
Framebuffer drawnGraph(const RunState& state);

// The 16-colour framebuffer as an 8-bit palette PNG, and back. Reading
// accepts what writing produces, nothing more; none on any mismatch.
void writePng(const std::string& path, const Framebuffer& frame);
std::optional<Framebuffer> readPng(const std::string& path);

}  // namespace kyvadlo::testing
