// picturebytes: the bytes a real run writes to a terminal that shows the
// graph itself, from the answer that asks for it to the end of the complete
// picture, beside a peer encoder's bytes for the same picture.
//
//   picturebytes kitty|sixel -- PROGRAM [ARG...]
//
// Starts PROGRAM on a fresh 80 x 25 pseudo-terminal of 800 x 500 pixels
// (room for the picture at 640 x 480), with no display, in a fresh folder
// holding Kyvadlo.Dat with the typical data. Once the first question is on
// the screen it types n, n, 1 and 300 ahead; once the graph question is
// there it types "1" and counts from there. It answers the
// program's queries as the terminal named would: kitty accepts the kitty
// graphics query and names no sixel in its device attributes; the sixel
// terminal (xterm as a VT340) ignores the kitty query, lists sixel and says
// that it shows sixel pictures up to 1000 x 1000. The count ends with the
// string terminator of the last kitty chunk (m=0), or of the sixel picture,
// of the last picture before the program falls silent to wait for a key. A
// key then ends the run.
//
// One line on standard output, tab-separated: the bytes from the answer to
// the complete picture, the bytes of the picture's own commands among them,
// the peer's bytes for the same picture, the program's exit status. The
// peer for kitty is the picture as libpng writes it as a palette PNG with
// its defaults (the simplified API), in base64; for sixel, libsixel's
// img2sixel on that PNG, or "not installed" when it is not on PATH.
//
// Exit status 1 when the run fails (the reason on standard error), 2 for a
// wrong command line.

#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bench/PtyProgram.h"
#include "display/TerminalProbe.h"
#include "graphics/BalanceGraph.h"
#include "graphics/Graphics.h"
#include "graphics/Palette.h"
#include "graphics/PresentationBackend.h"
#include "tests/support/TypicalRun.h"

namespace {

using namespace kyvadlo;
using namespace kyvadlo::bench;
using namespace std::chrono_literals;

constexpr long long timeoutMicros = 30'000'000;
constexpr long long quietMicros = 300'000;

// The queries the program may send (its own, display/TerminalProbe.h) and
// what each terminal answers.
constexpr std::string_view kittyCommandStart = "\x1b_G";
constexpr std::string_view sixelStart = "\x1bP";
constexpr std::string_view stringEnd = "\x1b\\";
using kyvadlo::deviceAttributesQuery;
using kyvadlo::textAreaQuery;
constexpr std::string_view sixelGeometryQuery = kyvadlo::sixelGeometryRead;
constexpr std::string_view kittyAttributes = "\x1b[?62;c";
constexpr std::string_view vt340Attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view largestSixel = "\x1b[?2;0;1000;1000S";
constexpr std::string_view textArea = "\x1b[4;500;800t";

std::string base64(std::string_view bytes) {
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = 0;
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 3; ++k) {
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

// The picture as libpng's simplified API writes it: a palette of the colours
// used, libpng's own choice of bit depth and compression.
std::string libpngPalettePng(const Framebuffer& frame) {
    std::array<int, 16> entry{};
    entry.fill(-1);
    std::vector<std::uint8_t> colourMap;
    std::vector<std::uint8_t> indices;
    for (std::uint8_t p : frame.pixels()) {
        const std::size_t c = p & 0x0F;
        if (entry[c] < 0) {
            entry[c] = static_cast<int>(colourMap.size() / 3);
            colourMap.insert(colourMap.end(), {standardPalette[c].red, standardPalette[c].green,
                                               standardPalette[c].blue});
        }
        indices.push_back(static_cast<std::uint8_t>(entry[c]));
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = Framebuffer::width;
    png.height = Framebuffer::height;
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = static_cast<png_uint_32>(colourMap.size() / 3);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, indices.data(), 0, colourMap.data())) {
        fail(std::string("libpng: ") + png.message);
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, indices.data(), 0,
                                   colourMap.data())) {
        fail(std::string("libpng: ") + png.message);
    }
    bytes.resize(size);
    return bytes;
}

std::optional<std::string> onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string candidate = std::string(dirs.substr(0, colon)) + "/" + program;
        if (colon > 0 && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return std::nullopt;
}

// img2sixel's output for the PNG file, with its default settings; none when
// it is not installed.
std::optional<std::size_t> img2sixelBytes(const std::string& pngFile) {
    const std::optional<std::string> img2sixel = onPath("img2sixel");
    if (!img2sixel) {
        return std::nullopt;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        fail(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(img2sixel->c_str(), "img2sixel", pngFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::size_t total = 0;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("img2sixel failed on " + pngFile);
    }
    return total;
}

enum class Terminal { kitty, sixel };

// Reads the output after the answer as the terminal would, answering its
// queries in order, until the complete picture has come.
class FakeGraphicsTerminal {
public:
    explicit FakeGraphicsTerminal(Terminal terminal) : terminal_(terminal) {}

    // Takes in more output; the replies to send, in order.
    std::string take(std::string_view bytes) {
        out_ += bytes;
        std::string replies;
        for (;;) {
            const std::size_t esc = out_.find('\x1b', scanned_);
            if (esc == std::string::npos) {
                scanned_ = out_.size();
                break;
            }
            const std::string_view rest = std::string_view(out_).substr(esc);
            const std::optional<std::size_t> next = sequence(rest, esc, replies);
            if (!next) {
                scanned_ = esc;  // incomplete: wait for more
                break;
            }
            scanned_ = *next;
        }
        return replies;
    }

    std::optional<std::size_t> pictureEnd() const { return pictureEnd_; }
    std::size_t pictureBytes() const { return pictureBytes_; }

private:
    // Where the sequence at `at` ends, its reply appended; none when it is
    // not complete yet.
    std::optional<std::size_t> sequence(std::string_view rest, std::size_t at,
                                        std::string& replies) {
        if (rest.starts_with(kittyCommandStart) || rest.starts_with(sixelStart)) {
            const std::size_t end = rest.find(stringEnd);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            const std::string_view command = rest.substr(0, end + stringEnd.size());
            stringCommand(command, at, replies);
            return at + command.size();
        }
        for (const auto& [query, kittyReply, sixelReply] :
             {std::tuple{deviceAttributesQuery, kittyAttributes, vt340Attributes},
              std::tuple{sixelGeometryQuery, std::string_view(), largestSixel},
              std::tuple{textAreaQuery, textArea, textArea}}) {
            if (rest.starts_with(query)) {
                replies += terminal_ == Terminal::kitty ? kittyReply : sixelReply;
                return at + query.size();
            }
            if (query.starts_with(rest)) {
                return std::nullopt;
            }
        }
        return at + 1;
    }

    void stringCommand(std::string_view command, std::size_t at, std::string& replies) {
        if (command.starts_with(sixelStart)) {
            if (terminal_ == Terminal::sixel) {
                pictureBytes_ = command.size();
                pictureEnd_ = at + command.size();
            }
            return;
        }
        if (terminal_ != Terminal::kitty) {
            return;  // no kitty command means anything to a sixel terminal
        }
        const std::string_view keys =
            command.substr(kittyCommandStart.size(), command.find(';') - kittyCommandStart.size());
        if (keys.find("a=q") != std::string_view::npos) {
            const std::size_t id = keys.find("i=");
            const std::string_view idKey = keys.substr(id, keys.find(',', id) - id);
            replies += std::string(kittyCommandStart) + std::string(idKey) + ";OK" +
                       std::string(stringEnd);
            return;
        }
        if (keys.find("a=T") != std::string_view::npos) {
            inPicture_ = true;
            pictureBytes_ = 0;
        }
        if (inPicture_) {
            pictureBytes_ += command.size();
            if (keys.find("m=1") == std::string_view::npos) {
                pictureEnd_ = at + command.size();
            }
        }
    }

    Terminal terminal_;
    std::string out_;
    std::size_t scanned_ = 0;
    bool inPicture_ = false;
    std::size_t pictureBytes_ = 0;
    std::optional<std::size_t> pictureEnd_;
};

int measure(Terminal terminal, char** argv) {
    const Framebuffer graph = balanceGraphPicture(typicalCoefficients());
    Folder folder("picturebytes");
    folder.write("Kyvadlo.Dat", typicalParameterFile);
    const std::string png = libpngPalettePng(graph);
    std::string peer;
    if (terminal == Terminal::kitty) {
        peer = std::to_string(base64(png).size());
    } else {
        const std::optional<std::size_t> sixel = img2sixelBytes(folder.write("graph.png", png));
        peer = sixel ? std::to_string(*sixel) : "not installed";
    }

    // No window, and no multiplexer that would keep the kitty query back.
    PtyProgram run(argv, folder, winsize{25, 80, 800, 500}, [] {
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY"}) {
            unsetenv(v);
        }
        setenv("TERM", "xterm-256color", 1);
    });
    const long long deadline = nowMicros() + timeoutMicros;
    answerUpToTheGraph(run, deadline);
    // Until the program, waiting for the key, has written nothing for a
    // while after a picture: a picture that another one replaces does not
    // end the count.
    FakeGraphicsTerminal fake(terminal);
    long long lastOutput = nowMicros();
    while (!fake.pictureEnd() || nowMicros() - lastOutput < quietMicros) {
        if (nowMicros() >= deadline) {
            fail("the complete picture never came");
        }
        if (run.ended()) {
            fail("the program ended before the picture, with status " +
                 std::to_string(run.status()));
        }
        const std::string out = run.read();
        if (!out.empty()) {
            lastOutput = nowMicros();
        }
        const std::string replies = fake.take(out);
        if (!replies.empty()) {
            run.type(replies);
        }
    }
    run.type(endingKey);
    while (!run.ended()) {
        if (nowMicros() >= deadline) {
            fail("the program did not end after a key");
        }
        run.read();
    }
    std::printf("%zu\t%zu\t%s\t%d\n", *fake.pictureEnd(), fake.pictureBytes(), peer.c_str(),
                run.status());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0 ||
        (std::strcmp(argv[1], "kitty") != 0 && std::strcmp(argv[1], "sixel") != 0)) {
        std::fprintf(stderr, "usage: picturebytes kitty|sixel -- PROGRAM [ARG...]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    try {
        const Terminal terminal =
            std::strcmp(argv[1], "kitty") == 0 ? Terminal::kitty : Terminal::sixel;
        // The program runs in a fresh folder: a relative path must not depend on it.
        if (std::strchr(argv[3], '/') != nullptr) {
            argv[3] = realpath(argv[3], nullptr);
            if (argv[3] == nullptr) {
                fail(std::string("the program: ") + std::strerror(errno));
            }
        }
        return measure(terminal, argv + 3);
    } catch (const Failure& f) {
        std::fprintf(stderr, "picturebytes: %s\n", f.why.c_str());
        return 1;
    }
}
