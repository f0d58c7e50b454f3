/*
 * Splits one escape sequence off the front of a run of bytes, choosing a reader by the bytes after
 * ESC: one for CSI and SS3, one for the Linux console's function keys, one for control strings.
 * The readers keep no state, so after an incomplete result the caller passes the same bytes again
 * with more behind them. The text parts of a result are views, so those bytes must stay unchanged
 * while they are used. numericParameters then turns a CSI's parameters into numbers.
 */
#include "console/ControlSequence.h"

#include <charconv>

namespace kyvadlo {

namespace {

constexpr char esc = '\x1b';
constexpr char bel = '\a';

bool isParameterByte(unsigned char b) {
    return b >= 0x30 && b <= 0x3f;
}
bool isIntermediateByte(unsigned char b) {
    return b >= 0x20 && b <= 0x2f;
}
bool isFinalByte(unsigned char b) {
    return b >= 0x40 && b <= 0x7e;
}
// Bytes from 0x80 up do not count, so UTF-8 text can stand in the body of a control string.
bool isControlByte(unsigned char b) {
    return b < 0x20 || b == 0x7f;
}
bool isPrivateMarker(char b) {
    return b >= '<' && b <= '?';
}

ControlSequence incomplete() {
    return {};
}

ControlSequence dropped(ControlSequence::Kind kind, std::size_t length) {
    ControlSequence s;
    s.kind = kind;
    s.length = length;
    return s;
}

// ESC [ [ and one byte: no CSI grammar, a key of its own.
ControlSequence readLinuxFunctionKey(std::string_view s) {
    if (s.size() < 4) {
        return incomplete();
    }
    ControlSequence k = dropped(ControlSequence::Kind::complete, 4);
    k.shape = ControlSequence::Shape::linuxFunctionKey;
    k.introducer = '[';
    k.final = static_cast<unsigned char>(s[3]);
    return k;
}

// CSI and SS3 share the grammar.
ControlSequence readCsi(std::string_view s) {
    std::size_t i = 2;
    while (i < s.size() && isParameterByte(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    const std::size_t parametersEnd = i;
    while (i < s.size() && isIntermediateByte(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    if (i >= s.size()) {
        if (s.size() > longestCsi) {
            return dropped(ControlSequence::Kind::broken, s.size());
        }
        return incomplete();
    }
    // A byte that cannot end the sequence stays out of the length and is read afresh: ESC [ 1 CR
    // is broken with length 3, which leaves the CR. Index 31 is the last place for a final byte,
    // for 32 bytes in all.
    if (!isFinalByte(static_cast<unsigned char>(s[i])) || i >= longestCsi) {
        return dropped(ControlSequence::Kind::broken, i);
    }
    ControlSequence c = dropped(ControlSequence::Kind::complete, i + 1);
    c.shape = s[1] == '[' ? ControlSequence::Shape::csi : ControlSequence::Shape::ss3;
    c.introducer = static_cast<unsigned char>(s[1]);
    c.parameters = s.substr(2, parametersEnd - 2);
    c.intermediates = s.substr(parametersEnd, i - parametersEnd);
    c.final = static_cast<unsigned char>(s[i]);
    return c;
}

// The body of a string holds printable bytes; an ESC inside that is not the
// start of ST ends the string, as terminals take it. No answer a terminal
// gives holds a control byte, so one (an Enter, say) ends a string as well:
// a stray ESC ] pasted or typed then holds back no key after it.
ControlSequence readControlString(std::string_view s) {
    const bool belEnds = s[1] == ']';
    const auto complete = [&](std::size_t bodyEnd, std::size_t length) {
        ControlSequence c = dropped(ControlSequence::Kind::complete, length);
        c.shape = ControlSequence::Shape::controlString;
        c.introducer = static_cast<unsigned char>(s[1]);
        c.body = s.substr(2, bodyEnd - 2);
        return c;
    };
    for (std::size_t i = 2; i < s.size() && i < longestControlString; ++i) {
        // Comes before the control byte test, as BEL is a control byte too: it ends an OSC but
        // breaks the other strings.
        if (belEnds && s[i] == bel) {
            return complete(i, i + 1);
        }
        if (s[i] == esc) {
            // This ESC may be the first half of an ST split across two reads, so the next byte
            // decides.
            if (i + 1 >= s.size()) {
                return incomplete();
            }
            if (s[i + 1] == '\\') {
                return complete(i, i + 2);
            }
            return dropped(ControlSequence::Kind::broken, i);
        }
        if (isControlByte(static_cast<unsigned char>(s[i]))) {
            return dropped(ControlSequence::Kind::broken, i);
        }
    }
    // Without this limit a string that never ends would stay incomplete however much came.
    if (s.size() >= longestControlString) {
        return dropped(ControlSequence::Kind::broken, longestControlString);
    }
    return incomplete();
}

}  // namespace

bool opensControlString(unsigned char introducer) {
    return introducer == 'P' || introducer == 'X' || introducer == ']' || introducer == '^' ||
           introducer == '_';
}

ControlSequence readControlSequence(std::string_view bytes) {
    if (bytes.size() < 2) {
        return incomplete();
    }
    const auto introducer = static_cast<unsigned char>(bytes[1]);
    // Tested before readCsi, which would take the second '[' as a final byte: ESC [ [ A would end
    // after three bytes and leave the A over.
    if (introducer == '[' && bytes.size() >= 3 && bytes[2] == '[') {
        return readLinuxFunctionKey(bytes);
    }
    if (introducer == '[' || introducer == 'O') {
        return readCsi(bytes);
    }
    if (opensControlString(introducer)) {
        return readControlString(bytes);
    }
    return dropped(ControlSequence::Kind::notASequence, 1);
}

CsiParameters numericParameters(std::string_view parameters) {
    CsiParameters p;
    if (!parameters.empty() && isPrivateMarker(parameters[0])) {
        p.marker = parameters[0];
        parameters.remove_prefix(1);
    }
    // Runs at least once, so empty parameters give one value, none, and not an empty list.
    for (;;) {
        const std::size_t end = parameters.find(';');
        const std::string_view item = parameters.substr(0, end);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars stops at a non-digit without an error, so the end is checked as well: "4:3"
        // gives none, not 4. "?1;;3" gives the marker '?' and the values 1, none, 3.
        const bool number = !item.empty() && ec == std::errc{} && ptr == item.data() + item.size();
        p.values.push_back(number ? std::optional<int>(value) : std::nullopt);
        if (end == std::string_view::npos) {
            break;
        }
        parameters.remove_prefix(end + 1);
    }
    return p;
}

}  // namespace kyvadlo
