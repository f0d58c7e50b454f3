/*
 * Gives graph tests backends that record or fail, a ready run state, and PNG files to compare
 * pictures with. A capturing backend writes into a log shared with the test. writePng and readPng
 * share the header, checksum and row layout, so a change to one of these alters both what is
 * written and what is accepted; files written earlier may then be refused.
 */
#include "tests/support/GraphTesting.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "graphics/BalanceGraph.h"
#include "graphics/Palette.h"
#include "physics/Coefficients.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::testing {

namespace {

// The log is shared so that it can still be read after the backend is gone. open is true from
// construction to destruction; a copy would clear it while the first backend still lives, hence no
// copying.
class CaptureBackend final : public PresentationBackend {
public:
    explicit CaptureBackend(std::shared_ptr<CaptureLog> log) : log_(std::move(log)) {
        log_->open = true;
    }
    ~CaptureBackend() override { log_->open = false; }
    CaptureBackend(const CaptureBackend&) = delete;
    CaptureBackend& operator=(const CaptureBackend&) = delete;

    void present(const Framebuffer& frame) override {
        log_->lastPresented = frame;
        ++log_->presents;
    }
    bool poll() override {
        ++log_->polls;
        // With a limit of 3, the first two polls return false, the third and later ones true. The
        // count lives in the log, so it carries on if another backend opens on the same log.
        return log_->dismissAfterPolls && log_->polls >= *log_->dismissAfterPolls;
    }

private:
    std::shared_ptr<CaptureLog> log_;
};

}  // namespace

BackendCandidate captureCandidate(std::shared_ptr<CaptureLog> log) {
    // The opener holds its own reference to the log and makes a new backend at each call.
    return {"capture", [] { return true; },
            [log]() -> std::unique_ptr<PresentationBackend> {
                return std::make_unique<CaptureBackend>(log);
            }};
}

BackendCandidate failingCandidate() {
    // The probe says yes, but the opener returns a null pointer, which stands for a failure to
    // open.
    return {"failing", [] { return true; }, [] { return std::unique_ptr<PresentationBackend>(); }};
}

BackendCandidate absentCandidate() {
    return {"absent", [] { return false; }, [] { return std::unique_ptr<PresentationBackend>(); }};
}

// The coefficients are filled in separately; changing the parameters of the returned state does
// not recompute them.
RunState typicalState() {
    RunState state;
    state.parameters = typicalParameters;
    state.vs = typicalSpeed;
    state.coefficients = typicalCoefficients();
    return state;
}

// Only the coefficients reach the picture, so a test that wants another graph must change those.
Framebuffer drawnGraph(const RunState& state) {
    return balanceGraphPicture(state.coefficients);
}

// --- PNG ------------------------------------------------------------------

namespace {

constexpr std::array<unsigned char, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers with the high byte first: 13 becomes 0, 0, 0, 13.
void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

std::uint32_t getBigEndian(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the cast, a byte of 0x80 or more could be negative as a char and set all the
        // higher bits. The caller makes sure that four bytes are there.
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    }
    return v;
}

std::uint32_t crcOf(const std::string& typeAndData) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                            static_cast<uInt>(typeAndData.size())));
}

// The length counts the data alone, but the checksum covers the type as well, so both are joined
// first.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    out += body;
    putBigEndian(out, crcOf(body));
}

std::string header() {
    std::string h;
    putBigEndian(h, Framebuffer::width);
    putBigEndian(h, Framebuffer::height);
    h += std::string{8, 3, 0, 0, 0};  // 8 bits, palette, deflate, no filter choice, no interlace
    return h;
}

constexpr std::size_t rowBytes = Framebuffer::width + 1;  // filter byte, then indices

}  // namespace

void writePng(const std::string& path, const Framebuffer& frame) {
    std::string raw;
    raw.reserve(rowBytes * Framebuffer::height);
    for (int y = 0; y < Framebuffer::height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < Framebuffer::width; ++x) {
            raw.push_back(static_cast<char>(frame.at(x, y)));
        }
    }
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    // compressBound gives the largest size that can be needed; compress2 replaces packedSize with
    // the size used, and only that much goes into the file.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);

    std::string palette;
    for (const Rgb& c : standardPalette) {
        palette += std::string{static_cast<char>(c.red), static_cast<char>(c.green),
                               static_cast<char>(c.blue)};
    }
    std::string png(pngSignature.begin(), pngSignature.end());
    putChunk(png, "IHDR", header());
    putChunk(png, "PLTE", palette);
    putChunk(png, "IDAT",
             std::string(packed.begin(), packed.begin() + static_cast<long>(packedSize)));
    putChunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

// A file that cannot be opened reads as empty and is refused by the size check.
std::optional<Framebuffer> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (png.size() < pngSignature.size() ||
        !std::equal(pngSignature.begin(), pngSignature.end(), png.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
        return std::nullopt;
    }
    std::string packed;
    bool headerSeen = false;
    // 12 is the length, type and checksum at 4 bytes each, the size of a chunk without data such
    // as IEND.
    for (std::size_t at = pngSignature.size(); at + 12 <= png.size();) {
        const std::uint32_t length = getBigEndian(png, at);
        if (at + 12 + length > png.size()) {
            return std::nullopt;
        }
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        if (crcOf(type + data) != getBigEndian(png, at + 8 + length)) {
            return std::nullopt;
        }
        // The whole header must match, so another size or depth is refused. Other chunks only need
        // a correct checksum: a different palette goes unnoticed. IDAT pieces are joined, as they
        // form one stream.
        if (type == "IHDR") {
            if (data != header()) {
                return std::nullopt;
            }
            headerSeen = true;
        } else if (type == "IDAT") {
            packed += data;
        }
        at += 12 + length;
    }
    std::vector<Bytef> raw(rowBytes * Framebuffer::height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The buffer has exactly the expected size: longer data makes uncompress fail, and shorter
    // data shows in rawSize.
    if (!headerSeen ||
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        return std::nullopt;
    }
    Framebuffer frame;
    for (int y = 0; y < Framebuffer::height; ++y) {
        const Bytef* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
        if (row[0] != 0) {
            return std::nullopt;
        }
        for (int x = 0; x < Framebuffer::width; ++x) {
            // The framebuffer has 16 colours, so an index above 15 cannot come from writePng.
            if (row[1 + x] > 15) {
                return std::nullopt;
            }
            frame.set(x, y, row[1 + x]);
        }
    }
    return frame;
}

}  // namespace kyvadlo::testing
