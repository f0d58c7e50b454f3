#pragma once

#include <string>

#include "display/ScaledImage.h"

namespace kyvadlo {

// The picture as a PNG in memory, in the smallest form that still holds it
// exactly: a palette of only the standard colours it uses (in index order),
// 2 bits a pixel when there are at most four of them, else 4, the rows
// unfiltered (the flat colours compress best so) and compressed at zlib's
// best (zlib is linked in whole: no shared library more to load at the start
// of every run).
std::string encodePalettePng(const IndexedImage& image);

}  // namespace kyvadlo
