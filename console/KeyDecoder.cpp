#include "console/KeyDecoder.h"

#include <array>

#include "console/ControlSequence.h"

namespace kyvadlo {

namespace {

constexpr unsigned char esc = 0x1b;
constexpr unsigned char del = 0x7f;
constexpr unsigned char backspaceCode = 8;
constexpr unsigned char unknownCharacter = '?';
// Ctrl-@ (NUL) would read as the 0 of an extended key; it comes as one, with
// the scan code a PC keyboard gives it.
constexpr unsigned char nulScanCode = 3;

struct KeySequence {
    std::string_view bytes;  // plain form, modifier parameters removed
    unsigned char scan;      // PC scan code
};

constexpr std::array<KeySequence, 44> keySequences{{
    // Cursor keys, Home and End in CSI form (xterm, VTE, tmux, screen, Linux
    // console); with modifiers they come as ESC[1;5A and so on.
    {"\x1b[A", 72},
    {"\x1b[B", 80},
    {"\x1b[C", 77},
    {"\x1b[D", 75},
    {"\x1b[H", 71},
    {"\x1b[F", 79},
    // The same in SS3 form (application cursor mode, tmux and screen).
    {"\x1bOA", 72},
    {"\x1bOB", 80},
    {"\x1bOC", 77},
    {"\x1bOD", 75},
    {"\x1bOH", 71},
    {"\x1bOF", 79},
    // F1-F4: SS3 form (xterm, VTE, tmux), CSI form with modifiers (xterm:
    // ESC[1;5P). CSI 1;m R is also the cursor position report, so F3 is not
    // taken in that form.
    {"\x1bOP", 59},
    {"\x1bOQ", 60},
    {"\x1bOR", 61},
    {"\x1bOS", 62},
    {"\x1b[P", 59},
    {"\x1b[Q", 60},
    {"\x1b[S", 62},
    // Editing keys in the VT220 form (all families); 1 and 4 are Home and
    // End of the Linux console, tmux and screen, 7 and 8 those of rxvt.
    {"\x1b[1~", 71},
    {"\x1b[2~", 82},
    {"\x1b[3~", 83},
    {"\x1b[4~", 79},
    {"\x1b[5~", 73},
    {"\x1b[6~", 81},
    {"\x1b[7~", 71},
    {"\x1b[8~", 79},
    // Function keys in the VT220 form (all families; 11-15 from rxvt and
    // older xterm).
    {"\x1b[11~", 59},
    {"\x1b[12~", 60},
    {"\x1b[13~", 61},
    {"\x1b[14~", 62},
    {"\x1b[15~", 63},
    {"\x1b[17~", 64},
    {"\x1b[18~", 65},
    {"\x1b[19~", 66},
    {"\x1b[20~", 67},
    {"\x1b[21~", 68},
    {"\x1b[23~", 133},
    {"\x1b[24~", 134},
    // Linux console F1-F5.
    {"\x1b[[A", 59},
    {"\x1b[[B", 60},
    {"\x1b[[C", 61},
    {"\x1b[[D", 62},
    {"\x1b[[E", 63},
}};

bool isContinuation(unsigned char b) {
    return (b & 0xc0) == 0x80;
}

// The plain form of a complete CSI sequence: ESC [ p ~ keeps only its first
// parameter, ESC [ 1;m X drops the parameters. Private forms and those with
// intermediate bytes are replies or unknown: empty.
std::string plainCsi(std::string_view parameters, std::string_view intermediates,
                     unsigned char final) {
    if (!intermediates.empty() ||
        (!parameters.empty() && !(parameters[0] >= '0' && parameters[0] <= ';'))) {
        return {};
    }
    const std::string_view first = parameters.substr(0, parameters.find(';'));
    if (final == '~') {
        return "\x1b[" + std::string(first) + "~";
    }
    if (first.empty() || first == "1") {
        return std::string("\x1b[") + static_cast<char>(final);
    }
    return {};
}

// The form the key table knows a complete sequence by; empty for a reply
// or anything else that is no key.
std::string plainFormOf(const ControlSequence& c, std::string_view bytes) {
    switch (c.shape) {
        case ControlSequence::Shape::csi:
            return plainCsi(c.parameters, c.intermediates, c.final);
        case ControlSequence::Shape::ss3:
            return c.intermediates.empty() ? std::string("\x1bO") + static_cast<char>(c.final)
                                           : std::string();
        case ControlSequence::Shape::linuxFunctionKey:
            return std::string(bytes);
        case ControlSequence::Shape::controlString:
            break;
    }
    return {};
}

}  // namespace

unsigned char scanCodeOf(std::string_view sequence) {
    for (const KeySequence& k : keySequences) {
        if (k.bytes == sequence) {
            return k.scan;
        }
    }
    return 0;
}

void KeyDecoder::feed(std::string_view bytes) {
    held_ += bytes;
    decode(false);
}

void KeyDecoder::expire() {
    decode(true);
}

Key KeyDecoder::pop() {
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyDecoder::clear() {
    held_.clear();
    keys_.clear();
}

void KeyDecoder::decode(bool final) {
    while (!held_.empty()) {
        const auto b = static_cast<unsigned char>(held_[0]);
        std::optional<std::size_t> used;
        if (b == esc) {
            used = decodeEscape(final);
        } else if (b >= 0x80) {
            used = decodeUtf8(final);
        } else if (b == del) {
            push(backspaceCode);
            used = 1;
        } else if (b == 0) {
            keys_.push_back(Key{0, nulScanCode});
            used = 1;
        } else {
            push(b);
            used = 1;
        }
        if (!used) {
            return;
        }
        held_.erase(0, *used);
    }
}

// Terminal replies (CSI reports, the kitty graphics answer in APC, DCS
// reports) and unknown keys vanish whole. ESC and one byte with nothing
// following in time are two keys (Alt-[, Alt-O, Alt-P and so on); anything
// longer left unfinished is a sequence or a reply cut short, dropped.
std::optional<std::size_t> KeyDecoder::decodeEscape(bool final) {
    const std::string_view s = held_;
    const ControlSequence c = readControlSequence(s);
    switch (c.kind) {
        case ControlSequence::Kind::notASequence:
            // ESC before anything else is the Esc key, followed by that byte.
            push(esc);
            return 1;
        case ControlSequence::Kind::broken:
            // Dropped up to the byte that broke it, which starts afresh.
            return c.length;
        case ControlSequence::Kind::incomplete:
            if (!final) {
                return std::nullopt;
            }
            if (s.size() <= 2) {
                for (const char b : s) {
                    push(static_cast<unsigned char>(b));
                }
            }
            return s.size();
        case ControlSequence::Kind::complete:
            break;
    }
    const std::string_view sequence = s.substr(0, c.length);
    const unsigned char scan = scanCodeOf(plainFormOf(c, sequence));
    if (scan != 0) {
        keys_.push_back(Key{0, scan});
    } else if (watcher_) {
        watcher_(sequence);
    }
    return c.length;
}

// A code point U+00A0..U+00FF gives its Latin-1 code, any other non-ASCII
// one '?', so that a typed character always takes one cell. Malformed bytes
// are dropped.
std::optional<std::size_t> KeyDecoder::decodeUtf8(bool final) {
    const std::string_view s = held_;
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
        smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) {
            return final ? std::optional<std::size_t>(s.size()) : std::nullopt;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        if (!isContinuation(b)) {
            return i;
        }
        codePoint = (codePoint << 6) | (b & 0x3f);
    }
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    if (codePoint < smallest || surrogate || codePoint > 0x10ffff) {
        return length;
    }
    if (codePoint >= 0xa0 && codePoint <= 0xff) {
        push(static_cast<unsigned char>(codePoint));
    } else {
        push(unknownCharacter);
    }
    return length;
}

}  // namespace kyvadlo
