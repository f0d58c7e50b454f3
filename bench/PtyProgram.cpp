/*
 * Runs a program on a pseudo-terminal and drives it as a user would, by waiting for its text and
 * typing keys. The constructor forks the child onto the slave end, and the parent reads and types
 * through the non-blocking master end. Deadlines are absolute values of nowMicros, so one deadline
 * can span several waits. The waits poll ended, which reaps the child once and keeps its status
 * for later calls and for the destructor.
 */
#include "bench/PtyProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "bench/markmatch.h"
#include "tests/support/TypicalDialogue.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo::bench {

void fail(const std::string& why) {
    throw Failure{why};
}

long long nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0) {
            // A non-blocking terminal that is full gives EAGAIN; the same bytes are then tried
            // again.
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            fail(std::string("write: ") + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
}

Folder::Folder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so path_ holds the real name afterwards.
    path_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    if (mkdtemp(path_.data()) == nullptr) {
        fail(std::string("mkdtemp: ") + std::strerror(errno));
    }
}

Folder::~Folder() {
    for (const std::string& f : files_) {
        unlink(f.c_str());
    }
    // rmdir takes only an empty folder, so a file not made through write keeps it in place and
    // brings up the message.
    if (rmdir(path_.c_str()) != 0) {
        std::fprintf(stderr, "%s left behind (%s)\n", path_.c_str(), std::strerror(errno));
    }
}

std::string Folder::write(const std::string& name, std::string_view bytes) {
    const std::string file = path_ + "/" + name;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        fail(file + ": " + std::strerror(errno));
    }
    // Noted before the bytes are written, so that the destructor removes the file even when
    // writeAll throws.
    files_.push_back(file);
    writeAll(fd, bytes);
    close(fd);
    return file;
}

PtyProgram::PtyProgram(char** argv, const Folder& folder, winsize size,
                       const std::function<void()>& environment) {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
        fail(std::string("openpty: ") + std::strerror(errno));
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    pid_ = fork();
    if (pid_ < 0) {
        fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        close(master_);
        // A session of its own, the terminal its controlling one and its
        // standard input, output and error, as in the tests' harness.
        if (login_tty(slave) != 0 || chdir(folder.path().c_str()) != 0) {
            // _exit leaves the parent's copied stdio buffers and exit handlers alone; 126 marks a
            // failed setup, 127 a failed exec.
            _exit(126);
        }
        environment();
        execvp(argv[0], argv);
        _exit(127);
    }
    close(slave);  // the child's alone, so that its end hangs the terminal up
}

PtyProgram::~PtyProgram() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
}

std::string PtyProgram::read() {
    pollfd p{master_, POLLIN, 0};
    std::string out;
    if (poll(&p, 1, 10) > 0) {
        char buffer[65536];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.assign(buffer, static_cast<std::size_t>(n));
        }
    }
    return out;
}

// Output behind the text in the same read is dropped, so a later wait does not see it.
bool PtyProgram::waitForText(const char* text, long long deadline) {
    MarkMatcher matcher;
    startMatcher(&matcher, text);
    while (nowMicros() < deadline && !ended()) {
        const std::string out = read();
        if (!out.empty() && feedMatcher(&matcher, out.data(), out.size()) >= 0) {
            return true;
        }
    }
    return false;
}

void PtyProgram::discardOutput() {
    char buffer[4096];
    // Ends when nothing is waiting, because the master end does not block.
    while (::read(master_, buffer, sizeof buffer) > 0) {
    }
}

bool PtyProgram::ended() {
    if (status_ >= 0) {
        return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    // Never negative, so -1 can mean not yet reaped: exit code 3 gives 3, SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool PtyProgram::waitExit(long long deadline) {
    while (!ended()) {
        if (nowMicros() >= deadline) {
            return false;
        }
        // A program blocked on a full terminal would never reach its exit.
        discardOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void answerUpToTheGraph(PtyProgram& run, long long deadline) {
    for (const DialogueStep& step : stepsUpToTheGraph) {
        // Copied into a string because waitForText needs a terminating null, which a string_view
        // does not promise.
        const std::string shown(dialogueText(Edition::original, step.shown));
        if (!run.waitForText(shown.c_str(), deadline)) {
            fail(std::string("the program never showed \"") + shown + "\"");
        }
        run.type(step.keys);
    }
}

}  // namespace kyvadlo::bench
