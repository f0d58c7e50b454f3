#include "console/ControlSequence.h"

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

SequenceExtent extentOfCsi(std::string_view s) {
    std::size_t i = 2;
    while (i < s.size() && isParameterByte(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    while (i < s.size() && isIntermediateByte(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    if (i >= s.size()) {
        if (s.size() > longestCsi) {
            return {SequenceExtent::Kind::broken, s.size()};
        }
        return {SequenceExtent::Kind::incomplete, 0};
    }
    if (!isFinalByte(static_cast<unsigned char>(s[i])) || i >= longestCsi) {
        return {SequenceExtent::Kind::broken, i};
    }
    return {SequenceExtent::Kind::complete, i + 1};
}

// The body of a string may hold any byte but its terminator; an ESC inside
// that is not the start of ST ends the string too, as terminals take it.
SequenceExtent extentOfString(std::string_view s) {
    const bool belEnds = s[1] == ']';
    for (std::size_t i = 2; i < s.size() && i < longestControlString; ++i) {
        if (belEnds && s[i] == bel) {
            return {SequenceExtent::Kind::complete, i + 1};
        }
        if (s[i] == esc) {
            if (i + 1 >= s.size()) {
                return {SequenceExtent::Kind::incomplete, 0};
            }
            if (s[i + 1] == '\\') {
                return {SequenceExtent::Kind::complete, i + 2};
            }
            return {SequenceExtent::Kind::broken, i};
        }
    }
    if (s.size() >= longestControlString) {
        return {SequenceExtent::Kind::broken, longestControlString};
    }
    return {SequenceExtent::Kind::incomplete, 0};
}

}  // namespace

bool opensControlString(unsigned char introducer) {
    return introducer == 'P' || introducer == 'X' || introducer == ']' || introducer == '^' ||
           introducer == '_';
}

SequenceExtent extentOfSequence(std::string_view bytes) {
    if (bytes.size() < 2) {
        return {SequenceExtent::Kind::incomplete, 0};
    }
    const auto introducer = static_cast<unsigned char>(bytes[1]);
    if (introducer == '[') {
        return extentOfCsi(bytes);
    }
    if (opensControlString(introducer)) {
        return extentOfString(bytes);
    }
    return {SequenceExtent::Kind::notASequence, 1};
}

}  // namespace kyvadlo
