#pragma once

#include <stdexcept>
#include <string>

#include "figure/Scene.h"

namespace kyvadlo {

// A picture that cairo could not draw: the library missing, or a failure
// of its own; what() says which.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scene drawn by cairo, anti-aliased on white, its text in the font the
// scene names as the font system finds it. Cairo is loaded on the first
// picture drawn, so that a run that draws none never loads it.

// The bytes of a PNG file of width x height pixels (rounded up).
std::string renderPng(const Scene& scene);

// The advance of one line of text in the scene's font at size 1, as cairo
// measures it with the font the font system found.
double measuredTextWidth(const std::string& family, const std::string& utf8, bool bold);

// The bytes of a one-page PDF file of width x height points.
std::string renderPdf(const Scene& scene);

}  // namespace kyvadlo
