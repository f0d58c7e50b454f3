// graphtime: times the balance graph of a real run, from the answer that asks
// for it to its first full picture in a desktop window on a private X server.
//
//   graphtime [-n RUNS] [-t SECONDS] [-F FLOOR] -- PROGRAM [ARG...]
//
// Starts Xvfb, which picks a free display itself (-displayfd). Each run
// starts PROGRAM with DISPLAY set to it, on a fresh 80 x 25 pseudo-terminal,
// in a fresh folder holding Kyvadlo.Dat with the typical data (ms 0.01, mk 1,
// r 0.05, l 1). Once the first question is on the screen it types n, n, 1
// and 300 ahead; once the graph question is there it types "1" and
// takes the time. Then it asks the X server for a mapped window titled
// "Kyvadlo" and reads that window's pixels until they equal the graph that
// the program's own drawing code puts in its framebuffer, colour for colour.
// A key typed in the terminal then ends the run.
//
// With -F, each run of the program follows one of the floor FLOOR (bench/
// xfloor), a bare Xlib program that maps a window titled "Kyvadlo" and puts
// the same picture in it, timed from its start; so a slow moment of the
// machine falls on both alike.
//
// One line per run on standard output, tab-separated: "program" or "floor",
// microseconds from the answer (the floor's start) to the mapped window (the
// one that comes to show the picture), to the full picture, the peak
// resident memory in KiB up to the full picture (VmHWM), the exit status (0
// for a floor ended by the SIGTERM that ends it).
//
// Exit status 3, with the single line "skipped: REASON" on standard output,
// when the machine has no Xvfb or no SDL2 to show a window with; 1 when a run
// fails (the reason on standard error); 2 for a wrong command line.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/PtyProgram.h"
#include "dialogue/RunState.h"
#include "graphics/BalanceGraph.h"
#include "graphics/Graphics.h"
#include "graphics/Palette.h"
#include "graphics/PresentationBackend.h"
#include "physics/Coefficients.h"
#include "tests/support/TypicalRun.h"
#include "tests/support/Xvfb.h"

namespace {

using namespace kyvadlo;
using namespace kyvadlo::bench;
using namespace std::chrono_literals;

enum { exitFailed = 1, exitUsage = 2, exitSkipped = 3 };

constexpr const char* windowTitle = "Kyvadlo";

struct Options {
    long runs = 1;
    std::chrono::microseconds timeout = 30s;  // per run
    const char* floor = nullptr;              // the floor program, when it runs too
    char** argv = nullptr;                    // the program and its arguments
};

struct Measure {
    long long windowMicros = -1;
    long long pictureMicros = -1;
    long maxRssKib = 0;
    int status = -1;
};

[[noreturn]] void skip(const std::string& why) {
    std::printf("skipped: %s\n", why.c_str());
    std::exit(exitSkipped);
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: graphtime [-n RUNS] [-t SECONDS] [-F FLOOR] -- PROGRAM [ARG...]\n");
    std::exit(exitUsage);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    int c;
    while ((c = getopt(argc, argv, "+n:t:F:")) != -1) {
        switch (c) {
            case 'F':
                o.floor = optarg;
                break;
            case 'n':
                o.runs = std::strtol(optarg, nullptr, 10);
                break;
            case 't':
                o.timeout = std::chrono::microseconds(
                    static_cast<long long>(std::strtod(optarg, nullptr) * 1e6));
                break;
            default:
                usage();
        }
    }
    if (optind >= argc || o.runs < 1 || o.timeout <= 0s) {
        usage();
    }
    o.argv = argv + optind;
    // The program runs in a fresh folder: a relative path must not depend on it.
    if (std::strchr(o.argv[0], '/') != nullptr) {
        char* absolute = realpath(o.argv[0], nullptr);
        if (absolute == nullptr) {
            fail(std::string(o.argv[0]) + ": " + std::strerror(errno));
        }
        o.argv[0] = absolute;
    }
    return o;
}

// The program loads this library when it shows the graph; without it there
// is no window to time.
bool sdlLoads() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

// A window that is not viewable yet, or went away, only makes one request
// fail; Xlib's default handler would end the process.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// The graph of the typical run as the program's framebuffer holds it, in
// the window's colours.
struct Picture {
    int width = Framebuffer::width;
    int height = Framebuffer::height;
    std::vector<Rgb> pixels;  // row by row
};

Picture expectedPicture() {
    const Framebuffer frame = balanceGraphPicture(typicalCoefficients());
    Picture picture;
    for (std::uint8_t p : frame.pixels()) {
        picture.pixels.push_back(standardPalette[p & 0x0F]);
    }
    return picture;
}

int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

unsigned long pixelValue(const XImage& image, Rgb c) {
    return (static_cast<unsigned long>(c.red) << lowestBit(image.red_mask)) |
           (static_cast<unsigned long>(c.green) << lowestBit(image.green_mask)) |
           (static_cast<unsigned long>(c.blue) << lowestBit(image.blue_mask));
}

// Whether the image shows exactly the picture. A 32-bit image in this
// machine's byte order is compared word by word (XGetPixel would take
// milliseconds for the whole window); anything else pixel by pixel.
bool shows(XImage& image, const Picture& picture) {
    const unsigned long mask = image.red_mask | image.green_mask | image.blue_mask;
    const bool littleEndian = std::endian::native == std::endian::little;
    if (image.bits_per_pixel == 32 && image.byte_order == (littleEndian ? LSBFirst : MSBFirst)) {
        std::vector<std::uint32_t> palette;
        for (Rgb c : standardPalette) {
            palette.push_back(static_cast<std::uint32_t>(pixelValue(image, c)));
        }
        for (int y = 0; y < picture.height; ++y) {
            const char* row = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
            for (int x = 0; x < picture.width; ++x) {
                std::uint32_t word;
                std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof word);
                const Rgb want = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
                if ((word & mask) != pixelValue(image, want)) {
                    return false;
                }
            }
        }
        return true;
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb want = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            if ((XGetPixel(&image, x, y) & mask) != pixelValue(image, want)) {
                return false;
            }
        }
    }
    return true;
}

// Looks at the program's window as a user would.
class Viewer {
public:
    explicit Viewer(const std::string& display) {
        XSetErrorHandler(ignoreXErrors);
        display_ = XOpenDisplay(display.c_str());
    }
    ~Viewer() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    bool connected() const { return display_ != nullptr; }

    // A top-level window with the title, mapped or (with `mappedOnly` false)
    // not.
    std::optional<Window> find(const char* title, bool mappedOnly) {
        XSync(display_, False);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) !=
            0) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(display_, children[i], &name) == 0 || name == nullptr) {
                    continue;
                }
                const bool titled = std::strcmp(name, title) == 0;
                XFree(name);
                XWindowAttributes a{};
                if (titled &&
                    (!mappedOnly || (XGetWindowAttributes(display_, children[i], &a) != 0 &&
                                     a.map_state == IsViewable))) {
                    found = children[i];
                }
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    // Whether the window shows the picture; none when it cannot be read (gone
    // or unmapped).
    std::optional<bool> showsPicture(Window window, const Picture& picture) {
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(picture.width),
                                  static_cast<unsigned>(picture.height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return std::nullopt;
        }
        const bool same = shows(*image, picture);
        XDestroyImage(image);
        return same;
    }

private:
    Display* display_ = nullptr;
};

// Between polls of the window: often enough to see the picture within a
// millisecond or two, seldom enough to leave the X server to the program.
constexpr auto windowPollPause = 1ms;
constexpr auto picturePollPause = 2ms;

// The peak resident memory of the process since it started its program, in
// KiB (VmHWM): wait4's figure would also hold the copy of this driver that
// it was forked from, some megabytes here. 0 when it cannot be read.
long peakResidentKib(pid_t pid) {
    std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (status == nullptr) {
        return 0;
    }
    long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kib;
}

// The picture for the floor, three bytes a pixel, in a file of its own.
class PictureFile {
public:
    explicit PictureFile(const Picture& picture) {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/xfloor.XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            fail(std::string("mkstemp: ") + std::strerror(errno));
        }
        std::string rgb;
        for (const Rgb& c : picture.pixels) {
            rgb +=
                {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
        }
        writeAll(fd, rgb);
        close(fd);
    }
    ~PictureFile() { unlink(path_.c_str()); }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void waitForTheLastWindowToGo(Viewer& viewer) {
    const long long cleared = nowMicros() + 5'000'000;
    while (viewer.find(windowTitle, false) && nowMicros() < cleared) {
        std::this_thread::sleep_for(windowPollPause);
    }
}

Measure runOnce(const Options& o, Viewer& viewer, const std::string& display,
                const Picture& picture) {
    // The last run's window goes when the server notices its client gone.
    waitForTheLastWindowToGo(viewer);

    Folder folder("graphtime");
    folder.write("Kyvadlo.Dat", typicalParameterFile);
    // The private server only: a Wayland session of the caller would be
    // tried first.
    PtyProgram run(o.argv, folder, winsize{25, 80, 0, 0}, [&] {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
    });
    const long long deadline = nowMicros() + o.timeout.count();
    answerUpToTheGraph(run, deadline);
    const long long answered = nowMicros();

    Measure m;
    Window window = 0;  // none yet
    bool sawWindow = false;
    while (m.pictureMicros < 0) {
        if (nowMicros() >= deadline) {
            fail(sawWindow ? "the window never showed the whole graph"
                           : "no window titled Kyvadlo appeared");
        }
        run.discardOutput();
        if (run.ended()) {
            fail("the program ended before the picture, with status " +
                 std::to_string(run.status()));
        }
        if (window == 0) {
            window = viewer.find(windowTitle, true).value_or(0);
            if (window == 0) {
                std::this_thread::sleep_for(windowPollPause);
                continue;
            }
            sawWindow = true;
            m.windowMicros = nowMicros() - answered;
        }
        // The picture stood complete when the request that read it was sent.
        const long long asked = nowMicros();
        const std::optional<bool> same = viewer.showsPicture(window, picture);
        if (!same) {
            // Gone: SDL may make the window anew as it picks its renderer; the
            // time to the window is the one that shows the picture.
            window = 0;
            m.windowMicros = -1;
        } else if (*same) {
            m.pictureMicros = asked - answered;
        } else {
            std::this_thread::sleep_for(picturePollPause);
        }
    }

    m.maxRssKib = peakResidentKib(run.pid());
    run.type(endingKey);
    if (!run.waitExit(deadline)) {
        fail("the program did not end after a key in the terminal");
    }
    m.status = run.status();
    return m;
}

// The floor from its start to the full picture; then it is ended.
Measure runFloorOnce(const Options& o, Viewer& viewer, const std::string& display,
                     const Picture& picture, const PictureFile& file) {
    waitForTheLastWindowToGo(viewer);
    const long long started = nowMicros();
    const pid_t pid = fork();
    if (pid < 0) {
        fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        execl(o.floor, o.floor, file.path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Measure m;
    const long long deadline = started + o.timeout.count();
    Window window = 0;
    int status = 0;
    rusage usage{};
    while (m.pictureMicros < 0 && nowMicros() < deadline) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            fail("the floor ended before the picture");
        }
        if (window == 0) {
            window = viewer.find(windowTitle, true).value_or(0);
            if (window != 0) {
                m.windowMicros = nowMicros() - started;
            }
            std::this_thread::sleep_for(window == 0 ? windowPollPause : 0us);
            continue;
        }
        const long long asked = nowMicros();
        const std::optional<bool> same = viewer.showsPicture(window, picture);
        if (same && *same) {
            m.pictureMicros = asked - started;
        } else {
            std::this_thread::sleep_for(picturePollPause);
        }
    }
    m.maxRssKib = peakResidentKib(pid);
    kill(pid, SIGTERM);
    wait4(pid, &status, 0, &usage);
    if (m.pictureMicros < 0) {
        fail("the floor's window never showed the whole graph");
    }
    m.status = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : 1;
    return m;
}

void print(const char* what, const Measure& m) {
    std::printf("%s\t%lld\t%lld\t%ld\t%d\n", what, m.windowMicros, m.pictureMicros, m.maxRssKib,
                m.status);
    std::fflush(stdout);
}

int measureAll(const Options& o, const std::string& xvfb) {
    const Picture picture = expectedPicture();
    const PictureFile floorPicture(picture);
    testing::XvfbServer server(xvfb);
    if (!server.running()) {
        fail("Xvfb did not start");
    }
    Viewer viewer(server.display());
    if (!viewer.connected()) {
        fail("cannot connect to Xvfb on " + server.display());
    }
    int failed = 0;
    for (long i = 0; i < o.runs; ++i) {
        if (o.floor != nullptr) {
            print("floor", runFloorOnce(o, viewer, server.display(), picture, floorPicture));
        }
        const Measure m = runOnce(o, viewer, server.display(), picture);
        print("program", m);
        if (m.status != 0) {
            std::fprintf(stderr, "graphtime: %s ended with status %d\n", o.argv[0], m.status);
            failed = 1;
        }
    }
    return failed ? exitFailed : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parseOptions(argc, argv);
        if (std::getenv("TERM") == nullptr) {
            setenv("TERM", "xterm", 1);
        }
        const std::optional<std::string> xvfb = testing::XvfbServer::executable();
        if (!xvfb) {
            skip("no Xvfb on PATH (package xvfb)");
        }
        if (!sdlLoads()) {
            skip("SDL2 does not load (libSDL2-2.0.so.0, package libsdl2-2.0-0)");
        }
        // A write to a terminal the program has already left must not end us.
        signal(SIGPIPE, SIG_IGN);
        return measureAll(o, *xvfb);
    } catch (const Failure& f) {
        std::fprintf(stderr, "graphtime: %s\n", f.why.c_str());
        return exitFailed;
    }
}
