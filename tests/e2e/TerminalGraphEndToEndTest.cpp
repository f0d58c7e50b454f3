// The real program with no display of its own, so that no window opens: in
// xterm set up as a VT340 and in mlterm, on a private X server, the graph is
// a sixel picture in the terminal; in kitty, a picture of the kitty graphics
// protocol; in a terminal without pictures (tmux, here inside the end-to-end
// harness) the run ends with the graphics error.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "display/ScaledImage.h"
#include "graphics/Palette.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/support/AnswerSteps.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/PtySession.h"
#include "tests/support/TypicalRun.h"
#include "tests/support/XDisplay.h"

namespace kyvadlo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Launch;
using e2e::PtySession;
using e2e::Sandbox;
using testing::XClient;
using testing::XvfbServer;
using testing::XWindowId;

const std::string statusFile = "status";
// The shell in the terminal runs the program (with any arguments after it)
// without a display, notes its exit status and stays, so that the terminal
// can still be looked at.
const std::string runWithoutDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY \"$0\" \"$@\"; echo $? > " + statusFile + "; exec sleep 120";
const std::vector<std::string> shellRunningTheProgram{"/bin/sh", "-c", runWithoutDisplay,
                                                      KYVADLO_BINARY};

std::optional<std::string> onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> waitForFile(const Sandbox& sandbox, const std::string& name,
                                       std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        if (auto text = sandbox.readFile(name); text && text->find('\n') != std::string::npos) {
            return text;
        }
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

// A terminal program on the display, in the sandbox; stopped with the object.
class TerminalWindow {
public:
    TerminalWindow(const std::vector<std::string>& argv, const std::string& display,
                   const Sandbox& sandbox) {
        pid_ = fork();
        if (pid_ != 0) {
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        // kitty draws with OpenGL, which Xvfb has only through Mesa's
        // software rasteriser.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        if (chdir(sandbox.workDir().c_str()) != 0) {
            _exit(127);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    ~TerminalWindow() {
        if (pid_ <= 0) {
            return;
        }
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    TerminalWindow(const TerminalWindow&) = delete;
    TerminalWindow& operator=(const TerminalWindow&) = delete;

    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

std::vector<std::string> withProgram(std::vector<std::string> terminal,
                                     const std::vector<std::string>& arguments = {}) {
    terminal.insert(terminal.end(), shellRunningTheProgram.begin(), shellRunningTheProgram.end());
    terminal.insert(terminal.end(), arguments.begin(), arguments.end());
    return terminal;
}

// xterm as a VT340 with sixel graphics, its default 6 x 13 font, no border
// and black behind the text.
std::vector<std::string> xtermCommand(const std::string& xterm, const std::string& geometry,
                                      const std::string& title,
                                      const std::vector<std::string>& arguments = {}) {
    return withProgram({xterm,
                        "-ti",
                        "vt340",
                        "-xrm",
                        "XTerm*decTerminalID: vt340",
                        "-xrm",
                        "XTerm*numColorRegisters: 256",
                        "-xrm",
                        "XTerm*cursorBlink: false",
                        "-geometry",
                        geometry,
                        "-b",
                        "0",
                        "-bg",
                        "black",
                        "-fg",
                        "white",
                        "-T",
                        title,
                        "-e"},
                       arguments);
}

// kitty without a configuration file in a window of 900 x 700 pixels: room
// for the picture at 640 x 480 whatever its font, not for twice that. The
// cells start at the window's top-left corner, not centred in it, so that
// the picture does too.
std::vector<std::string> kittyCommand(const std::string& kitty, const std::string& title,
                                      const std::vector<std::string>& arguments = {}) {
    return withProgram({kitty,
                        "--config",
                        "NONE",
                        "-o",
                        "linux_display_server=x11",
                        "-o",
                        "remember_window_size=no",
                        "-o",
                        "initial_window_width=900",
                        "-o",
                        "initial_window_height=700",
                        "-o",
                        "window_padding_width=0",
                        "-o",
                        "placement_strategy=top-left",
                        "-o",
                        "background=#000000",
                        "-o",
                        "foreground=#ffffff",
                        "--title",
                        title},
                       arguments);
}

class GraphInTerminalWindow : public ::testing::Test {
protected:
    // Xvfb, and the terminal program on it once it shows its window; false
    // (the test skipped) when either is missing or cannot open.
    bool open(const char* terminal, const std::string& title,
              const std::function<std::vector<std::string>(const std::string&)>& command) {
        const auto xvfb = XvfbServer::executable();
        const auto program = onPath(terminal);
        if (!xvfb || !program) {
            return false;
        }
        server_ = std::make_unique<XvfbServer>(*xvfb);
        if (!server_->running()) {
            ADD_FAILURE() << "Xvfb did not start";
            return false;
        }
        client_ = std::make_unique<XClient>(server_->display());
        sandbox_.writeFile("Kyvadlo.Dat", typicalParameterFile);
        window_ = std::make_unique<TerminalWindow>(command(*program), server_->display(), sandbox_);
        const auto found = client_->findWindow(title, 20s);
        if (!found) {
            return false;
        }
        id_ = *found;
        size_ = client_->size(id_);
        return true;
    }

    std::vector<Rgb> screenshot() {
        return client_->screenshot(id_, size_.first, size_.second).value_or(std::vector<Rgb>{});
    }

    // The program has painted its first question: light text along the top
    // row, right of where the cursor stands at first. Smoothed fonts leave
    // few pixels of the text colour itself.
    bool waitForFirstQuestion() {
        const auto light = [](const Rgb& p) {
            return p.red >= 0x80 && p.green >= 0x80 && p.blue >= 0x80;
        };
        const auto deadline = Clock::now() + 10s;
        do {
            const std::vector<Rgb> shot = screenshot();
            int lit = 0;
            for (int y = 0; y < 40 && y < size_.second; ++y) {
                for (int x = 40; x < size_.first; ++x) {
                    lit +=
                        light(
                            shot.empty()
                                ? Rgb{}
                                : shot[std::size_t(y) * std::size_t(size_.first) + std::size_t(x)])
                            ? 1
                            : 0;
                }
            }
            if (lit >= 20) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        return false;
    }

    // The keys of the dialogue up to the graph, typed ahead: the program
    // reads them as it needs them.
    void askForTheGraph() {
        for (const char* key : {"n", "Return", "n", "Return", "1", "Return", "3", "0", "0",
                                "Return", "1", "Return"}) {
            client_->pressKey(id_, key);
        }
    }

    // The picture at the top-left of the terminal as the framebuffer holds
    // it at the size used, each channel within `tolerance`.
    ::testing::AssertionResult showsThePicture(PixelSize size, int tolerance) {
        RunState state = testing::typicalState();
        const IndexedImage expected = scaledFrame(testing::drawnGraph(state), size);
        if (size.width > size_.first || size.height > size_.second) {
            return ::testing::AssertionFailure() << "the terminal is too small for the picture";
        }
        const auto near = [tolerance](std::uint8_t a, std::uint8_t b) {
            return std::abs(int{a} - int{b}) <= tolerance;
        };
        int wrong = 0;
        const auto deadline = Clock::now() + 10s;
        do {
            const std::vector<Rgb> shot = screenshot();
            wrong = shot.empty() ? -1 : 0;
            for (int y = 0; !shot.empty() && y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    const Rgb s = shot[std::size_t(y) * std::size_t(size_.first) + std::size_t(x)];
                    const Rgb e = standardPalette[expected.at(x, y)];
                    if (!near(s.red, e.red) || !near(s.green, e.green) || !near(s.blue, e.blue)) {
                        ++wrong;
                    }
                }
            }
            if (wrong == 0) {
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < deadline);
        return ::testing::AssertionFailure() << wrong << " pixels differ from the graph";
    }

    // The terminal's pixels hold no point of either curve any more, once it
    // has drawn what it was sent.
    ::testing::AssertionResult pictureRemoved() {
        const auto hasCurve = [](const std::vector<Rgb>& shot) {
            for (const Rgb& p : shot) {
                if (p == standardPalette[colour::yellow] ||
                    p == standardPalette[colour::lightCyan]) {
                    return true;
                }
            }
            return false;
        };
        std::vector<Rgb> shot;
        const auto deadline = Clock::now() + 10s;
        do {
            shot = screenshot();
            if (!shot.empty() && !hasCurve(shot)) {
                return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < deadline);
        return ::testing::AssertionFailure()
               << (shot.empty() ? "the terminal cannot be seen" : "the picture is still there");
    }

    // The whole run from the first question: the picture, a key, status 0.
    void runTheGraph(PixelSize picture, int tolerance) {
        ASSERT_TRUE(waitForFirstQuestion()) << "the program did not start in the terminal";
        askForTheGraph();
        EXPECT_TRUE(showsThePicture(picture, tolerance));
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(sandbox_.readFile(statusFile)) << "the picture waits for a key";

        client_->pressKey(id_, "x");
        const auto status = waitForFile(sandbox_, statusFile, 10s);
        ASSERT_TRUE(status) << "the run did not end";
        EXPECT_EQ(*status, "0\n");
        EXPECT_TRUE(pictureRemoved());
    }

    Sandbox sandbox_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<XClient> client_;
    std::unique_ptr<TerminalWindow> window_;
    XWindowId id_ = 0;
    std::pair<int, int> size_;
};

struct XtermCase {
    const char* name;
    const char* geometry;  // columns x rows of 6 x 13 pixels
    PixelSize picture;
};

void PrintTo(const XtermCase& c, std::ostream* os) {
    *os << c.geometry;
}

class SixelInXterm : public GraphInTerminalWindow,
                     public ::testing::WithParamInterface<XtermCase> {};

// The sixel percent scale, rounded on the way there and back.
constexpr int sixelRounding = 2;

TEST_P(SixelInXterm, ShowsTheGraphUntilAKeyAndTheRunEndsWith0) {
    const std::string title = std::string("kyvadlo-") + GetParam().name;
    if (!open("xterm", title, [&](const std::string& xterm) {
            return xtermCommand(xterm, GetParam().geometry, title);
        })) {
        GTEST_SKIP() << "this test needs Xvfb and xterm (packages xvfb, xterm)";
    }
    runTheGraph(GetParam().picture, sixelRounding);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SixelInXterm,
                         ::testing::Values(XtermCase{"WholeScale", "120x45", {640, 480}},
                                           // 480 x 325 pixels: shrunk to keep the last row free.
                                           XtermCase{"Shrunk", "80x25", {416, 312}}),
                         [](const ::testing::TestParamInfo<XtermCase>& p) {
                             return std::string(p.param.name);
                         });

// mlterm, another sixel terminal, in its default font with no border and no
// scroll bar: 80 x 30 cells of that (10 x 19 pixels) hold the picture at
// 640 x 480 and fit on the X server's screen.
std::vector<std::string> mltermCommand(const std::string& mlterm, const std::string& title) {
    return withProgram({mlterm, "--geometry=80x30", "--border=0", "--sbmod=none", "--bg=black",
                        "--fg=white", "--title=" + title, "-e"});
}

using SixelInMlterm = GraphInTerminalWindow;

TEST_F(SixelInMlterm, ShowsTheGraphUntilAKeyAndTheRunEndsWith0) {
    const std::string title = "kyvadlo-mlterm";
    if (!onPath("mlterm")) {
        GTEST_SKIP() << "mlterm is not installed (package mlterm)";
    }
    ASSERT_TRUE(open("mlterm", title, [&](const std::string& mlterm) {
        return mltermCommand(mlterm, title);
    })) << "mlterm opens no window on Xvfb";
    runTheGraph({640, 480}, sixelRounding);
}

using KittyProtocol = GraphInTerminalWindow;

// The picture arrives as a palette PNG, which kitty must show exactly.
TEST_F(KittyProtocol, KittyShowsTheGraphUntilAKeyAndTheRunEndsWith0) {
    const std::string title = "kyvadlo-kitty";
    if (!onPath("kitty")) {
        GTEST_SKIP() << "kitty is not installed (package kitty)";
    }
    ASSERT_TRUE(
        open("kitty", title, [&](const std::string& kitty) { return kittyCommand(kitty, title); }))
        << "kitty opens no window on Xvfb (it needs OpenGL 3.3, here from Mesa's software "
           "rasteriser, package libgl1-mesa-dri)";
    runTheGraph({640, 480}, 0);
}

// The swing animated in the terminal: both balls appear, they move, and a
// key ends the run with 0 and takes the picture away.
class SwingInTerminalWindow : public GraphInTerminalWindow {
protected:
    void runTheSwing(int tolerance) {
        // Where the balls are: the centre of each colour's pixels in its half.
        const auto balls = [&]() -> std::optional<std::pair<double, double>> {
            const std::vector<Rgb> shot = screenshot();
            double sums[2] = {0, 0};
            int counts[2] = {0, 0};
            for (int y = 40; !shot.empty() && y < 360 && y < size_.second; ++y) {
                for (int x = 0; x < 640 && x < size_.first; ++x) {
                    const Rgb p = shot[std::size_t(y) * std::size_t(size_.first) + std::size_t(x)];
                    const auto near = [&](Rgb e) {
                        return std::abs(p.red - e.red) <= tolerance &&
                               std::abs(p.green - e.green) <= tolerance &&
                               std::abs(p.blue - e.blue) <= tolerance;
                    };
                    const int which = near(standardPalette[colour::lightCyan]) ? 0
                                      : near(standardPalette[colour::yellow])  ? 1
                                                                               : -1;
                    if (which >= 0) {
                        sums[which] += x;
                        ++counts[which];
                    }
                }
            }
            if (counts[0] < 200 || counts[1] < 200) {
                return std::nullopt;
            }
            return std::pair{sums[0] / counts[0], sums[1] / counts[1]};
        };
        std::optional<std::pair<double, double>> first;
        const auto deadline = Clock::now() + 20s;
        while (!(first = balls()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(first) << "no two balls in the terminal; the run's status: "
                           << sandbox_.readFile(statusFile).value_or("none, it still runs");
        std::optional<std::pair<double, double>> later;
        bool moved = false;
        while (!moved && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            later = balls();
            moved = later && std::abs(later->first - first->first) > 3;
        }
        EXPECT_TRUE(moved) << "the balls stand still";
        EXPECT_FALSE(sandbox_.readFile(statusFile)) << "the animation waits for a key";

        client_->pressKey(id_, "x");
        const auto status = waitForFile(sandbox_, statusFile, 10s);
        ASSERT_TRUE(status) << "the run did not end";
        EXPECT_EQ(*status, "0\n");
        EXPECT_TRUE(pictureRemoved());
    }
};

const std::vector<std::string> swingArguments{"swing", "--vs", "300"};

TEST_F(SwingInTerminalWindow, SixelAnimatesTheSwingUntilAKey) {
    const std::string title = "kyvadlo-swing";
    if (!open("xterm", title, [&](const std::string& xterm) {
            return xtermCommand(xterm, "120x45", title, swingArguments);
        })) {
        GTEST_SKIP() << "this test needs Xvfb and xterm (packages xvfb, xterm)";
    }
    runTheSwing(sixelRounding);
}

TEST_F(SwingInTerminalWindow, KittyAnimatesTheSwingUntilAKey) {
    const std::string title = "kyvadlo-kitty-swing";
    if (!onPath("kitty")) {
        GTEST_SKIP() << "kitty is not installed (package kitty)";
    }
    ASSERT_TRUE(open("kitty", title, [&](const std::string& kitty) {
        return kittyCommand(kitty, title, swingArguments);
    })) << "kitty opens no window on Xvfb";
    runTheSwing(0);
}

// --- A terminal without pictures --------------------------------------------------

TEST(GraphInTmux, TheErrorLineStandsBelowTheAnswerAndTheStatusIs1) {
    const auto tmux = onPath("tmux");
    if (!tmux) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Sandbox sandbox;
    sandbox.writeFile("Kyvadlo.Dat", typicalParameterFile);
    const std::string socket = (sandbox.workDir() / "tmux.socket").string();
    const std::string command = "sh -c '" + runWithoutDisplay + "' " + KYVADLO_BINARY;
    {
        PtySession session(
            sandbox, Launch{{*tmux, "-S", socket, "-f", "/dev/null", "new-session", command}});
        ASSERT_TRUE(answerSteps(session, stepsUpToTheGraph));
        const auto status = waitForFile(sandbox, statusFile, 10s);
        ASSERT_TRUE(status) << session.screenDump();
        EXPECT_EQ(*status, "1\n");
        ASSERT_TRUE(session.waitFor(
            [](const PtySession& p) {
                return p.screenHolds(programText(DialogueText::graphicsNotInitialized));
            },
            "the error line"));
        const int answer = session.rowReading(programText(DialogueText::graphQuestion) + "1");
        ASSERT_TRUE(answer > 0 && answer < static_cast<int>(session.rows().size()))
            << session.screenDump();
        EXPECT_EQ(session.row(answer + 1), expectedText(DialogueText::graphicsNotInitialized))
            << session.screenDump();
        EXPECT_FALSE(session.screenHolds("Gi=31")) << "the query shows nowhere\n"
                                                   << session.screenDump();
    }
    const pid_t killer = fork();
    if (killer == 0) {
        execl(tmux->c_str(), "tmux", "-S", socket.c_str(), "kill-server",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(killer, nullptr, 0);
}

}  // namespace
}  // namespace kyvadlo
