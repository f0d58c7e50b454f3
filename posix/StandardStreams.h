#pragma once

namespace kyvadlo {

// Keeps closed standard streams closed in effect: a descriptor 0, 1 or 2
// that the program was started without gets /dev/null opened the wrong way
// round (standard input for writing, the outputs for reading), so that
// reading or writing it fails as on a closed descriptor, and no descriptor
// the program opens later (a signal descriptor, a file being saved) can
// take its number and be mistaken for the stream.
void holdClosedStandardStreams();

}  // namespace kyvadlo
