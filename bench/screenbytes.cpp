// screenbytes: the bytes a program writes to draw a dialogue, against the
// least that the screens of that dialogue need.
//
//   screenbytes -d DATA -- PROGRAM PROMPT KEYS [PROMPT KEYS ...]
//
// Runs PROGRAM twice on a fresh 80 x 25 pseudo-terminal, in a fresh folder
// holding Kyvadlo.Dat with DATA, its output read through libvterm. Paced:
// each KEYS is typed once its PROMPT is on the screen and the output has
// been quiet for a moment. Typed ahead: all KEYS at once, when the first
// PROMPT is on the screen. Both runs are read until the program exits.
//
// The least the screens need is counted from the paced run: the screen as
// it stands before each answer and at the end, each reached from the one
// before by the cheapest way there is (every changed cell written once; the
// cursor taken between them and to its place by CR, LF, BS, the cells on
// the way, one cursor forward or one positioning, whichever is shortest; a
// row's blank rest erased at once; or the screen cleared and drawn afresh),
// counting no modes, colours or hidden cursor. The first screen is drawn
// on a cleared terminal.
//
// One line on standard output, tab-separated: bytes of the paced run,
// bytes of the typed-ahead run, the least. DATA and KEYS take \r \n \e \\.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int columns = 80;
constexpr int rows = 25;
constexpr int quietMs = 30;
constexpr int timeoutMs = 20000;

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "screenbytes: %s\n", what.c_str());
    std::exit(1);
}

std::string unescape(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '\\' || p[1] == '\0') {
            out += *p;
            continue;
        }
        ++p;
        out += *p == 'r' ? '\r' : *p == 'n' ? '\n' : *p == 'e' ? '\x1b' : *p;
    }
    return out;
}

// A picture: one code point a cell, and the cursor (columns and rows from 1).
struct Picture {
    std::vector<std::uint32_t> cells = std::vector<std::uint32_t>(columns * rows, ' ');
    int column = 1;
    int row = 1;

    std::uint32_t at(int c, int r) const {
        return cells[static_cast<std::size_t>((r - 1) * columns + c - 1)];
    }
};

std::size_t glyphBytes(std::uint32_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

std::size_t digits(int n) {
    std::size_t count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// The cheapest stream from one picture to another, counted, not made.
class Cost {
public:
    Cost(const Picture& to, int column, int row, std::size_t start)
        : to_(to), column_(column), row_(row), total_(start) {}

    std::size_t drawOver(const Picture& from) {
        for (int r = 1; r <= rows; ++r) {
            drawRow(from, r);
        }
        moveTo(to_.column, to_.row);
        return total_;
    }

private:
    void drawRow(const Picture& from, int r) {
        int lastShown = columns;
        while (lastShown > 0 && from.at(lastShown, r) == ' ') {
            --lastShown;
        }
        for (int c = 1; c <= columns; ++c) {
            if (from.at(c, r) == to_.at(c, r)) {
                continue;
            }
            bool blankRest = true;
            for (int k = c; k <= columns && blankRest; ++k) {
                blankRest = to_.at(k, r) == ' ';
            }
            if (blankRest && lastShown - c + 1 > 3) {
                moveTo(c, r);
                total_ += 3;  // ESC [ K
                return;
            }
            moveTo(c, r);
            total_ += glyphBytes(to_.at(c, r));
            // Where the cursor stays after the last column is the terminal's.
            known_ = c < columns;
            column_ = c + 1;
        }
    }

    void moveTo(int column, int row) {
        if (known_ && column_ == column && row_ == row) {
            return;
        }
        // ESC [ row ; column H, the ones left out.
        std::size_t best = 3 + (row != 1 || column != 1 ? digits(row) : 0) +
                           (column != 1 ? 1 + digits(column) : 0);
        if (row >= row_) {
            const auto down = static_cast<std::size_t>(row - row_);
            best = std::min(best, 1 + down + along(1, column, row));
            if (known_) {
                best = std::min(best, down + along(column_, column, row));
            }
        }
        total_ += best;
        column_ = column;
        row_ = row;
        known_ = true;
    }

    // BS back, or forward by the cells on the way or ESC [ n C.
    std::size_t along(int from, int column, int row) const {
        if (from >= column) {
            return static_cast<std::size_t>(from - column);
        }
        const std::size_t forward = 3 + (column - from > 1 ? digits(column - from) : 0);
        std::size_t written = 0;
        for (int c = from; c < column && written < forward; ++c) {
            written += glyphBytes(to_.at(c, row));
        }
        return std::min(written, forward);
    }

    const Picture& to_;
    int column_;
    int row_;
    bool known_ = true;
    std::size_t total_;
};

constexpr std::size_t clearBytes = 7;  // ESC [ H ESC [ 2 J

std::size_t leastBytes(const std::vector<Picture>& screens) {
    const Picture blank;
    std::size_t total = Cost(screens.front(), 1, 1, clearBytes).drawOver(blank);
    for (std::size_t i = 1; i < screens.size(); ++i) {
        const Picture& from = screens[i - 1];
        const Picture& to = screens[i];
        total += std::min(Cost(to, from.column, from.row, 0).drawOver(from),
                          Cost(to, 1, 1, clearBytes).drawOver(blank));
    }
    return total;
}

class Terminal {
public:
    Terminal() : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~Terminal() { vterm_free(vt_); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void feed(const char* bytes, std::size_t n) { vterm_input_write(vt_, bytes, n); }

    Picture picture() const {
        Picture p;
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= columns; ++c) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
                p.cells[static_cast<std::size_t>((r - 1) * columns + c - 1)] =
                    cell.chars[0] == 0 ? ' ' : cell.chars[0];
            }
        }
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        p.column = pos.col + 1;
        p.row = pos.row + 1;
        return p;
    }

    bool shows(const std::string& text) const {
        const Picture p = picture();
        for (int r = 1; r <= rows; ++r) {
            std::string line;
            for (int c = 1; c <= columns; ++c) {
                const std::uint32_t ch = p.at(c, r);
                line += ch < 128 ? static_cast<char>(ch) : '#';
            }
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

struct Step {
    std::string prompt;
    std::string keys;
};

class Run {
public:
    Run(const std::string& data, char** argv) {
        folder_ =
            std::filesystem::temp_directory_path() / ("screenbytes." + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "Kyvadlo.Dat", std::ios::binary) << data;
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
            die("openpty");
        }
        pid_ = fork();
        if (pid_ < 0) {
            die("fork");
        }
        if (pid_ == 0) {
            close(master_);
            if (login_tty(slave) != 0 || chdir(folder_.c_str()) != 0) {
                _exit(126);
            }
            setenv("TERM", "xterm", 1);
            execvp(argv[0], argv);
            _exit(127);
        }
        close(slave);
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    ~Run() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        std::filesystem::remove_all(folder_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Reads output until `text` is on the screen, then until it is quiet.
    void waitFor(const std::string& text) {
        while (!terminal_.shows(text)) {
            if (!read(timeLeft())) {
                die("\"" + text + "\" never came");
            }
        }
        while (read(quietMs)) {
        }
    }
    void type(const std::string& keys) {
        if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            die("typing");
        }
    }
    // Reads everything until the program has gone; its exit status.
    int finish() {
        while (read(timeLeft())) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::size_t bytes() const { return bytes_; }
    Picture picture() const { return terminal_.picture(); }

private:
    int timeLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            die("timed out");
        }
        return static_cast<int>(left.count());
    }
    // False when nothing came within `ms` or the program has gone.
    bool read(int ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            return false;  // EIO: nobody holds the terminal any more
        }
        bytes_ += static_cast<std::size_t>(n);
        terminal_.feed(buffer, static_cast<std::size_t>(n));
        return true;
    }

    std::filesystem::path folder_;
    int master_ = -1;
    pid_t pid_ = -1;
    std::size_t bytes_ = 0;
    Terminal terminal_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "-d") == 0) {
        data = unescape(argv[i + 1]);
        i += 2;
    }
    if (i < argc && std::strcmp(argv[i], "--") == 0) {
        ++i;
    }
    if (i >= argc) {
        std::fprintf(stderr,
                     "usage: screenbytes -d DATA -- PROGRAM PROMPT KEYS [PROMPT KEYS ...]\n");
        return 2;
    }
    // PROGRAM's own arguments end where the prompts begin: none are passed.
    // The program runs in a fresh folder: a relative path must not depend on it.
    std::string path = argv[i];
    if (path.find('/') != std::string::npos) {
        path = std::filesystem::absolute(path).string();
    }
    char* program[] = {path.data(), nullptr};
    std::vector<Step> steps;
    for (int k = i + 1; k + 1 < argc; k += 2) {
        steps.push_back(Step{argv[k], unescape(argv[k + 1])});
    }
    if (steps.empty()) {
        std::fprintf(stderr, "screenbytes: no prompts and keys\n");
        return 2;
    }

    std::vector<Picture> screens;
    std::size_t paced = 0;
    {
        Run run(data, program);
        for (const Step& step : steps) {
            run.waitFor(step.prompt);
            screens.push_back(run.picture());
            run.type(step.keys);
        }
        if (run.finish() != 0) {
            die("the paced run did not end with status 0");
        }
        screens.push_back(run.picture());
        paced = run.bytes();
    }
    std::size_t ahead = 0;
    {
        Run run(data, program);
        run.waitFor(steps.front().prompt);
        std::string all;
        for (const Step& step : steps) {
            all += step.keys;
        }
        run.type(all);
        if (run.finish() != 0) {
            die("the typed-ahead run did not end with status 0");
        }
        ahead = run.bytes();
    }
    std::printf("%zu\t%zu\t%zu\n", paced, ahead, leastBytes(screens));
    return 0;
}
