// The number token readers on any bytes, read the way the dialogue and the
// parameter file read them: one source, one read after another.
//
// The first byte chooses the reads: two bits per read, from the lowest,
// repeating every four reads (0 and 3 readReal, 1 readMenuNumber, 2
// readAnswerLetter); "0" is readReal only, "U" readMenuNumber only. The
// rest is the text.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "real/Real.h"
#include "real/RunTimeError.h"
#include "tests/support/Keys.h"
#include "text/NumberText.h"
#include "text/StringSource.h"

namespace {

using namespace kyvadlo;

constexpr unsigned char ctrlZ = 26;

std::string show(std::string_view text) {
    return '"' + escapedBytes(text.substr(0, 200), '"') + (text.size() > 200 ? "\"..." : "\"");
}

// The token that a read of a number takes next, found here independently of
// the reader: blanks and control codes skipped, up to `longest` codes above 32.
std::string nextToken(std::string_view text, std::size_t longest) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32 &&
           static_cast<unsigned char>(text[i]) != ctrlZ) {
        ++i;
    }
    std::string token;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > 32 && token.size() < longest) {
        token += text[i++];
    }
    return token;
}

bool plainDecimalReal(const std::string& t) {
    for (const char c : t) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) {
            return false;
        }
    }
    return true;
}

void checkInRange(Real v, const std::string& context) {
    const double x = v.value();
    FUZZ_CHECK(std::isfinite(x), context);
    FUZZ_CHECK(std::fabs(x) <= Real::largest, context);
    FUZZ_CHECK(x == 0.0 || std::fabs(x) >= Real::smallest, context);
}

Real readBack(const std::string& text, const std::string& context) {
    StringSource in(text);
    try {
        return readReal(in);
    } catch (const RunTimeError& e) {
        fuzz::violated(__FILE__, __LINE__, "the text reads back",
                       context + " fails with " + std::to_string(e.code));
    }
}

// Both formats of a value the reader accepted: their shape, and that they
// read back to the value (the file format to 11 significant digits, so that
// every saved parameter file loads again).
void checkFormats(Real v) {
    const double x = v.value();
    const std::string context = "value " + std::to_string(x);

    const std::string d = formatRealDefault(v);
    FUZZ_CHECK(d.size() == 17, context + " default " + show(d));
    FUZZ_CHECK((d[0] == ' ' || d[0] == '-') && d[2] == '.' && d[13] == 'E' &&
                   (d[14] == '+' || d[14] == '-'),
               context + " default " + show(d));
    const double back = readBack(d, context + " default " + show(d)).value();
    FUZZ_CHECK(std::fabs(back - x) <= 5.0001e-11 * std::fabs(x), context + " default " + show(d));

    const std::string f = formatRealFixed(v);
    const std::size_t point = f.find('.');
    FUZZ_CHECK(point != std::string::npos && f.size() == point + 6 && point >= 1,
               context + " fixed " + show(f));
    const double fixedBack = readBack(f, context + " fixed " + show(f)).value();
    FUZZ_CHECK(std::fabs(fixedBack - x) <= 5.0001e-6 + 1e-10 * std::fabs(x),
               context + " fixed " + show(f));
}

void readOneReal(StringSource& in) {
    const std::string token = nextToken(in.rest(), 64);
    const std::string context = "readReal at " + show(in.rest());
    Real v;
    try {
        v = readReal(in);
    } catch (const RunTimeError& e) {
        FUZZ_CHECK(e.code == errc::invalidNumericFormat,
                   context + " code " + std::to_string(e.code));
        return;
    }
    checkInRange(v, context);
    if (token.empty()) {
        FUZZ_CHECK(v.value() == 0.0, context);
    } else if (plainDecimalReal(token)) {
        // Accepted decimal text against the C library's conversion.
        const double expected = std::strtod(token.c_str(), nullptr);
        const double tolerance =
            std::fabs(expected) < Real::smallest ? Real::smallest : 1e-15 * std::fabs(expected);
        FUZZ_CHECK(std::fabs(v.value() - expected) <= tolerance,
                   context + " gives " + std::to_string(v.value()));
    }
    checkFormats(v);
}

void readOneMenuNumber(StringSource& in) {
    const std::string token = nextToken(in.rest(), 32);
    const std::string context = "readMenuNumber at " + show(in.rest());
    std::uint8_t v = 0;
    try {
        v = readMenuNumber(in);
    } catch (const RunTimeError& e) {
        FUZZ_CHECK(e.code == errc::invalidNumericFormat,
                   context + " code " + std::to_string(e.code));
        return;
    }
    // A plain decimal answer: its low 8 bits.
    const bool plain = !token.empty() && token.size() <= 11 &&
                       token.find_first_not_of("+-0123456789") == std::string::npos;
    if (plain) {
        const long long expected = std::strtoll(token.c_str(), nullptr, 10);
        FUZZ_CHECK(v == static_cast<std::uint8_t>(static_cast<unsigned long long>(expected) & 0xFF),
                   context + " gives " + std::to_string(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kyvadlo::fuzz::FuzzInput input(data, size);
    const unsigned reads = input.byte();
    StringSource in(input.rest());
    for (unsigned i = 0;; ++i) {
        const std::string_view before = in.rest();
        const std::size_t left = before.size();
        const bool atCtrlZ = !before.empty() && static_cast<unsigned char>(before[0]) == ctrlZ;
        switch ((reads >> (2 * (i % 4))) & 3u) {
            case 1:
                readOneMenuNumber(in);
                break;
            case 2: {
                try {
                    readAnswerLetter(in);
                } catch (const RunTimeError& e) {
                    FUZZ_CHECK(false, "readAnswerLetter throws " + std::to_string(e.code));
                }
                break;
            }
            default:
                readOneReal(in);
                break;
        }
        // Every read moves on, except at the end of the data, which a Ctrl-Z
        // makes as well.
        if (in.rest().size() == left) {
            FUZZ_CHECK(left == 0 || atCtrlZ || static_cast<unsigned char>(in.rest()[0]) == ctrlZ,
                       "a read took nothing at " + show(in.rest()));
            break;
        }
    }
    return 0;
}
