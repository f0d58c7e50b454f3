// writeAll and writeAllAt: every byte out through signals and short writes,
// the failing write's error, and pwrite's offset.

#include "posix/WriteAll.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "posix/FileDescriptor.h"

namespace kyvadlo {
namespace {

extern "C" void onSignalDoNothing(int) {}

// Far more than a pipe holds, so that the writer waits on the reader often.
std::string manyBytes() {
    std::string bytes(4 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

TEST(WriteAll, EveryByteGoesOutThroughSignalsAndShortWrites) {
    // A handler without SA_RESTART: each signal cuts the write short, after
    // part of it went out (a short write) or before (EINTR).
    struct sigaction action {};
    action.sa_handler = onSignalDoNothing;
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const std::string bytes = manyBytes();

    std::string received;
    std::thread reader([&] {
        char chunk[1000];
        for (;;) {
            const ssize_t n = ::read(readEnd.get(), chunk, sizeof chunk);
            if (n <= 0) {
                return;
            }
            received.append(chunk, static_cast<std::size_t>(n));
        }
    });
    std::atomic<bool> writing{true};
    const pthread_t writer = pthread_self();
    std::thread interrupter([&] {
        while (writing) {
            pthread_kill(writer, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    const WriteOutcome outcome = writeAll(writeEnd.get(), bytes);
    writing = false;
    interrupter.join();
    writeEnd.reset();
    reader.join();
    sigaction(SIGUSR1, &old, nullptr);

    EXPECT_EQ(outcome.error, 0);
    EXPECT_TRUE(outcome.whole(bytes));
    EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";
}

TEST(WriteAll, AFailedWriteGivesItsErrorAndWhatWentOutBefore) {
    // No reader: the pipe's write fails with EPIPE (SIGPIPE ignored here).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &old), 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const WriteOutcome broken = writeAll(writeEnd.get(), "lost");
    sigaction(SIGPIPE, &old, nullptr);
    EXPECT_EQ(broken.error, EPIPE);
    EXPECT_EQ(broken.written, 0u);
    EXPECT_FALSE(broken.whole("lost"));

    const WriteOutcome closed = writeAll(-1, "x");
    EXPECT_EQ(closed.error, EBADF);
    EXPECT_EQ(writeAll(-1, "").error, 0);  // nothing to write: no write at all
}

TEST(WriteAll, AtAnOffsetTheFilesPositionStays) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    ASSERT_TRUE(writeAll(fd, "abcdef").whole("abcdef"));
    const WriteOutcome at = writeAllAt(fd, "XY", 2);
    EXPECT_EQ(at.error, 0);
    EXPECT_EQ(at.written, 2u);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 6);
    ASSERT_TRUE(writeAll(fd, "g").whole("g"));
    char back[8] = {};
    ASSERT_EQ(::pread(fd, back, sizeof back, 0), 7);
    EXPECT_EQ(std::string(back, 7), "abXYefg");
    std::fclose(file);
}

}  // namespace
}  // namespace kyvadlo
