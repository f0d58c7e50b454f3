#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kyvadlo {

// The one reader of the control sequences a terminal sends, for the key
// decoder and for whoever sorts the terminal's answers. Three shapes are
// known, each starting with ESC:
// - CSI: ESC [ parameters, intermediates, one final byte (ESC [ [ and one
//   byte, the function keys of the Linux console, too);
// - SS3: ESC O in the same grammar (the keys of application mode);
// - the control strings DCS (ESC P), SOS (ESC X), OSC (ESC ]), PM (ESC ^)
//   and APC (ESC _), which run to ST (ESC \) or, for OSC, to BEL as well.
struct ControlSequence {
    enum class Shape { csi, ss3, linuxFunctionKey, controlString };
    enum class Kind {
        complete,      // `length` bytes, terminator included
        incomplete,    // it may still end: more bytes are needed
        notASequence,  // ESC followed by something else: the ESC alone
        broken,        // cut by a byte that cannot follow: the bytes before it
    };

    Kind kind = Kind::incomplete;
    std::size_t length = 0;  // bytes of the sequence, or of what is to be dropped
    // Only for a complete sequence; views into the bytes it was read from.
    Shape shape = Shape::csi;
    unsigned char introducer = 0;    // '[', 'O' or the control string's letter
    std::string_view parameters;     // CSI, SS3: the parameter bytes, a private marker included
    std::string_view intermediates;  // CSI, SS3
    unsigned char final = 0;         // CSI, SS3: the final byte
    std::string_view body;           // a control string: what lies between ESC x and its end
};

// Longer runs are not sequences this program waits for; they are broken.
// A terminal lists its features in one CSI, its device attributes: 35 bytes
// from xterm as it comes, more from one that lists more. Far beyond any
// answer, a run of parameter bytes is a stray ESC [ typed or pasted.
inline constexpr std::size_t longestCsi = 256;
inline constexpr std::size_t longestControlString = 4096;

// The sequence at the start of `bytes`, which begin with ESC.
ControlSequence readControlSequence(std::string_view bytes);

// Whether ESC and this byte open a control string.
bool opensControlString(unsigned char introducer);

// The parameters of a CSI as numbers: the private marker ('<', '=', '>' or
// '?') first, if any, then each item between the semicolons, none where it
// is empty or not a decimal number in int's range.
struct CsiParameters {
    char marker = 0;
    std::vector<std::optional<int>> values;
};
CsiParameters numericParameters(std::string_view parameters);

}  // namespace kyvadlo
