#pragma once

// What the benchmark drivers that run the program on a pseudo-terminal
// share: failures thrown to main, a clock, a folder of their own, and the run
// itself.

#include <pty.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo::bench {

// Thrown, not exited with, so that the program and its folder are cleaned
// up on the way out; main says why.
struct Failure {
    std::string why;
};
[[noreturn]] void fail(const std::string& why);

long long nowMicros();

// All of `bytes` to `fd`, through interruptions and a full terminal.
void writeAll(int fd, std::string_view bytes);

// A fresh folder under TMPDIR (or /tmp) whose name begins with `prefix`,
// removed with the files written into it.
class Folder {
public:
    explicit Folder(const std::string& prefix);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Writes the file and gives its full name.
    std::string write(const std::string& name, std::string_view bytes);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> files_;
};

// The program on a pseudo-terminal of its own of `size`, as the leader of a
// new session, in `folder`; killed if it is still running when the object
// goes. `environment` runs in the child just before the program starts.
class PtyProgram {
public:
    PtyProgram(char** argv, const Folder& folder, winsize size,
               const std::function<void()>& environment);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    void type(std::string_view keys) { writeAll(master_, keys); }
    // What the program wrote since the last read, waiting up to 10 ms.
    std::string read();
    // Reads what the program wrote until `text` has come; false at the
    // deadline or once the program has ended.
    bool waitForText(const char* text, long long deadline);
    // Reads and drops what the program wrote, so that it never waits on a
    // full terminal.
    void discardOutput();
    // Whether the program has exited; its status is kept.
    bool ended();
    // Until the program has exited, reading its output meanwhile; false at
    // the deadline.
    bool waitExit(long long deadline);
    int status() const { return status_; }
    pid_t pid() const { return pid_; }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
};

// Takes the dialogue of the typical run (the file loaded, choice 1 at
// 300 m/s) up to the graph question and answers it with 1, each answer
// typed once its question shows (tests/support/TypicalDialogue.h). Fails at
// the deadline.
void answerUpToTheGraph(PtyProgram& run, long long deadline);

// The key that ends the wait after the picture.
inline constexpr std::string_view endingKey = "x";

}  // namespace kyvadlo::bench
