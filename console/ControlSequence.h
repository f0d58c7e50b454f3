#pragma once

#include <cstddef>
#include <string_view>

namespace kyvadlo {

// How far the control sequence at the start of some bytes reaches, for
// bytes that begin with ESC. Two shapes are known: CSI (ESC [ parameters,
// intermediates, one final byte) and the control strings DCS (ESC P), SOS
// (ESC X), OSC (ESC ]), PM (ESC ^) and APC (ESC _), which run to ST
// (ESC \) or, for OSC, to BEL as well.
struct SequenceExtent {
    enum class Kind {
        complete,      // `length` bytes, terminator included
        incomplete,    // it may still end: more bytes are needed
        notASequence,  // ESC followed by something else: the ESC alone
        broken,        // a CSI cut by a byte that cannot follow: the bytes before it
    };
    Kind kind;
    std::size_t length;  // bytes of the sequence, or of what is to be dropped
};

// Longer runs are not sequences this program waits for; they are broken.
inline constexpr std::size_t longestCsi = 32;
inline constexpr std::size_t longestControlString = 4096;

SequenceExtent extentOfSequence(std::string_view bytes);

// Whether ESC and this byte open a control string.
bool opensControlString(unsigned char introducer);

}  // namespace kyvadlo
