#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kyvadlo::fuzz {

// The bytes of one fuzz input, taken from the front as small decisions and
// chunks. Past the end every decision is 0 and every chunk empty, so a
// target never reads outside the input and short inputs still do something.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return pos_ >= bytes_.size(); }

    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[pos_++]); }

    // A value from 0 to n - 1 (n from 1 to 256).
    unsigned below(unsigned n) { return n <= 1 ? 0 : byte() % n; }

    // A chunk whose length is given by the next byte, at most `longest`.
    std::string_view chunk(std::size_t longest) {
        const std::size_t wanted = byte() % (longest + 1);
        const std::size_t n = std::min(wanted, bytes_.size() - std::min(pos_, bytes_.size()));
        const std::string_view c =
            std::string_view(bytes_).substr(std::min(pos_, bytes_.size()), n);
        pos_ += n;
        return c;
    }

    // Everything not taken yet.
    std::string_view rest() {
        const std::string_view r = std::string_view(bytes_).substr(std::min(pos_, bytes_.size()));
        pos_ = bytes_.size();
        return r;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A property that must hold for every input; a violation aborts, so that the
// fuzzer keeps the input as a finding.
[[noreturn]] inline void violated(const char* file, int line, const char* what,
                                  const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property violated: %s\n%s\n", file, line, what, detail.c_str());
    std::abort();
}

}  // namespace kyvadlo::fuzz

#define FUZZ_CHECK(condition, detail)                                                       \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            ::kyvadlo::fuzz::violated(__FILE__, __LINE__, #condition, std::string(detail)); \
        }                                                                                   \
    } while (false)
