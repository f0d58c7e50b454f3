// The parameter file: what the reader accepts, the bytes the writer leaves,
// and that a failed save leaves the old file and no stray file behind. Each
// test works in a fresh temporary folder.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "physics/PendulumParameters.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "tests/support/ScratchFolder.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

// Saves and loads the four pendulum parameters in a scratch folder and checks both the values and
// the bytes on disk. Loading tests write a file by hand and compare what the reader returns, or
// the error code it stops with. Saving tests also list the folder afterwards, so that a leftover
// working file is noticed as well as a wrong result. Some tests change state of the whole process,
// such as the umask or the file size limit, and put it back before they end.
class ParameterFile : public testing::ScratchFolderTest {
protected:
    std::string path(const std::string& name = parameterFileName) const {
        return (folder_ / name).string();
    }

    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    std::string readFile(const std::string& name = parameterFileName) const { return read(name); }
};

// Turns a thrown RunTimeError into its code so that it can be compared as a number; 0 means that
// nothing was thrown. Exceptions of other types pass through and fail the test.
template <typename Fn>
int failureCode(Fn&& fn) {
    try {
        fn();
    } catch (const RunTimeError& e) {
        return e.code;
    }
    return 0;
}

// The tolerance is relative: an expected 2 may be off by 1e-10, while an expected 0 must be met
// exactly. That is what the cases with missing values rely on.
void expectValues(const PendulumParameters& p, double ms, double mk, double r, double l) {
    // The decimal conversion is good to about 11 significant digits.
    EXPECT_NEAR(p.ms.value(), ms, std::abs(ms) * 5e-11);
    EXPECT_NEAR(p.mk.value(), mk, std::abs(mk) * 5e-11);
    EXPECT_NEAR(p.r.value(), r, std::abs(r) * 5e-11);
    EXPECT_NEAR(p.l.value(), l, std::abs(l) * 5e-11);
}

// Each line is a sign column, a number of 16 characters, and CR LF: 19 bytes, 76 for the file. A
// positive number has a blank in the sign column, so the length does not depend on the sign.
const std::string savedExample =
    " 1.0000000000E-02\r\n 2.0000000000E+00\r\n 5.0000000000E-02\r\n 1.0000000000E+00\r\n";

// --- Loading

TEST_F(ParameterFile, LoadsWhatTheReaderAccepts) {
    struct Case {
        const char* name;
        std::string bytes;
        double ms, mk, r, l;  // kg, kg, m, m
    };
    // One value is taken from each line that has one, and the rest of that line is skipped. Where
    // the input ends early, at the end of the file or at a Ctrl-Z, the values not yet read are 0
    // and no error is raised. A Ctrl-Z counts even in the skipped part of a line, so "0.01 \x1a"
    // leaves the other three at 0.
    const Case cases[] = {
        {"as saved", savedExample, 0.01, 2, 0.05, 1},
        {"CR LF", "0.01\r\n2\r\n0.05\r\n1\r\n", 0.01, 2, 0.05, 1},
        {"CR alone", "0.01\r2\r0.05\r1\r", 0.01, 2, 0.05, 1},
        {"LF alone", "0.01\n2\n0.05\n1\n", 0.01, 2, 0.05, 1},
        {"no line end at the end", "0.01\r\n2\r\n0.05\r\n1", 0.01, 2, 0.05, 1},
        {"empty lines and blanks before values",
         "\r\n\r\n   0.01\r\n\n\t \r\n\t2\r\n\r\r0.05\r\n \t 1\r\n", 0.01, 2, 0.05, 1},
        {"second value on the first line is never read", "0.01 2\r\n3\r\n0.05\r\n1\r\n", 0.01, 3,
         0.05, 1},
        {"a unit after a blank", "0.01 kg\r\n2\tkg\r\n0.05 m\r\n1 m\r\n", 0.01, 2, 0.05, 1},
        {"Ctrl-Z before the third value", std::string("0.01\r\n2\r\n\x1a") + "0.05\r\n1\r\n", 0.01,
         2, 0, 0},
        {"Ctrl-Z in the rest of a line", std::string("0.01 \x1a\r\n2\r\n0.05\r\n1\r\n"), 0.01, 0, 0,
         0},
        {"empty file", "", 0, 0, 0, 0},
        {"three values", "0.01\r\n2\r\n0.05\r\n", 0.01, 2, 0.05, 0},
        {"a 70-character value", "0.01" + std::string(66, '0') + "\r\n2\r\n0.05\r\n1\r\n", 0.01, 2,
         0.05, 1},
        {"nothing after the fourth line is read", savedExample + "1,5;x\r\n", 0.01, 2, 0.05, 1},
        {"signs and exponents", "-5.0000000000E-01\r\n+2\r\n.5e-1\r\n1E0\r\n", -0.5, 2, 0.05, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(parameterFileName, c.bytes);
        expectValues(loadParameters(path()), c.ms, c.mk, c.r, c.l);
    }
}

// A value must end at a blank or a line end: "0.01 kg" loads in the test above, while "0.01kg" is
// refused here.
TEST_F(ParameterFile, LoadFailuresStopWithTheirCodes) {
    writeFile("comma", "0,01\r\n2\r\n0.05\r\n1\r\n");
    writeFile("semicolon", "0.01\r\n2;\r\n0.05\r\n1\r\n");
    writeFile("letters", "0.01kg\r\n2\r\n0.05\r\n1\r\n");
    writeFile("plain", "");
    fs::create_directory(path("folder"));
    struct Case {
        const char* name;
        std::string file;
        int code;
    };
    // The last two path cases differ in where the lookup fails: a missing name in an existing
    // folder is fileNotFound, while a path that leads through an ordinary file is pathNotFound.
    const Case cases[] = {
        {"decimal comma", path("comma"), errc::invalidNumericFormat},
        {"semicolon stuck to a value", path("semicolon"), errc::invalidNumericFormat},
        {"letters stuck to a value", path("letters"), errc::invalidNumericFormat},
        {"missing file", path(), errc::fileNotFound},
        {"a directory of that name", path("folder"), errc::accessDenied},
        {"a file where a folder should be", path("plain") + "/" + parameterFileName,
         errc::pathNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureCode([&] { loadParameters(c.file); }), c.code);
    }
}

// 100 MB of line ends and zero bytes before the values: the file is read as
// a stream, so the peak memory of the process hardly grows.
TEST_F(ParameterFile, LoadsAHugeFileInFlatMemory) {
    constexpr off_t hole = 100 * 1000 * 1000;
    const std::string values = "0.01\r\n2\r\n0.05\r\n1\r\n";
    {
        const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "\r\n \r\n", 5), 5);
        // Writing at an offset far past the end leaves a hole that reads as zero bytes but need
        // not take up disk space. The reader has to pass over all of it to reach the first value.
        ASSERT_EQ(::pwrite(fd, values.data(), values.size(), hole),
                  static_cast<ssize_t>(values.size()));
        ASSERT_EQ(::close(fd), 0);
    }
    // ru_maxrss is the highest memory use so far and never falls, so the difference shows only new
    // growth. Holding the whole file would add nearly 98,000 KiB, far above the 16,384 allowed.
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    expectValues(loadParameters(path()), 0.01, 2, 0.05, 1);
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "peak memory grew, in KiB";
}

// --- Saving

TEST_F(ParameterFile, SavesFourLinesOf19Bytes) {
    struct Case {
        const char* name;
        PendulumParameters p;
        std::string bytes;
        std::string before;  // an older file in its place, or empty for none
    };
    const Case cases[] = {
        {"new file", {0.01, 2.0, 0.05, 1.0}, savedExample, ""},
        {"over a longer file", {0.01, 2.0, 0.05, 1.0}, savedExample, std::string(300, 'x')},
        {"zero and negative values",
         {0.0, -0.5, 0.0, -0.5},
         " 0.0000000000E+00\r\n-5.0000000000E-01\r\n 0.0000000000E+00\r\n-5.0000000000E-01\r\n",
         savedExample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the file of the case before must go first, or "new file"
        // would not test a new file.
        fs::remove(path());
        if (!c.before.empty()) {
            writeFile(parameterFileName, c.before);
        }
        saveParameters(c.p, path());
        // Comparing the whole file also shows that nothing of the 300 older bytes remains after
        // the 76 new ones.
        EXPECT_EQ(readFile(), c.bytes);
        EXPECT_EQ(names(), std::vector<std::string>{parameterFileName});
    }
}

TEST_F(ParameterFile, LoadsWhatWasSaved) {
    // One third has no finite decimal form, so it is stored rounded, as 3.3333333333E-01. That is
    // off by about 1e-11 of its value, within the 5e-11 that expectValues allows.
    const PendulumParameters p{0.0123456789, 1.75, 1.0 / 3.0, 12345.678};
    saveParameters(p, path());
    expectValues(loadParameters(path()), 0.0123456789, 1.75, 1.0 / 3.0, 12345.678);
}

TEST_F(ParameterFile, KeepsThePermissionBits) {
    // The mode of a new file depends on the umask, so it is fixed here: 0666 without the bits of
    // 022 gives the 0644 expected below.
    const mode_t oldUmask = ::umask(022);
    saveParameters({1, 2, 3, 4}, path());
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new file";

    // 0640 differs from what a new file would get, so the second save passes only if the old
    // file's mode is carried over.
    ASSERT_EQ(::chmod(path().c_str(), 0640), 0);
    saveParameters({5, 6, 7, 8}, path());
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "an existing file";
    ::umask(oldUmask);
}

TEST_F(ParameterFile, ADirectoryOfThatNameStays) {
    fs::create_directory(path());
    EXPECT_EQ(failureCode([&] { saveParameters({1, 2, 3, 4}, path()); }), errc::accessDenied);
    EXPECT_TRUE(fs::is_directory(path()));
    // The directory must be the only entry: a refused save may not leave a working file next to
    // it.
    EXPECT_EQ(names(), std::vector<std::string>{parameterFileName});
}

TEST_F(ParameterFile, AMissingFolderIsAPathError) {
    // An ordinary file stands where the folder should be, so no file can be created below it.
    writeFile("plain", "");
    EXPECT_EQ(failureCode([&] {
                  saveParameters({1, 2, 3, 4}, path("plain") + "/Kyvadlo.Dat");
              }),
              errc::pathNotFound);
    EXPECT_EQ(names(), std::vector<std::string>{"plain"});
}

// Writing in place went through a link to the file kept elsewhere; the
// replacement must do the same and leave the link a link.
TEST_F(ParameterFile, ALinkKeepsPointingAtTheSavedFile) {
    fs::create_directory(path("shared"));
    writeFile("shared/params", "old");
    // The target is relative and is resolved from the folder that holds the link, not from the
    // directory the tests run in.
    fs::create_symlink("shared/params", path());
    saveParameters({0.01, 2.0, 0.05, 1.0}, path());
    EXPECT_TRUE(fs::is_symlink(path()));
    // Reads through the link, so together with the check before it this shows that the new bytes
    // are in the shared file and the link was not replaced.
    EXPECT_EQ(readFile(), savedExample);
    EXPECT_EQ(names(), (std::vector<std::string>{parameterFileName, "shared"}));
}

// The permission bits do not stop root, so as root the save runs in a child
// that has become the unprivileged user nobody.
TEST_F(ParameterFile, AReadOnlyFileStays) {
    writeFile(parameterFileName, savedExample);
    ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
    // Everyone may create and rename files in the folder, so the system would allow a replacement
    // by rename. The refusal must therefore come from the mode of the file itself.
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    const auto save = [&] { return failureCode([&] { saveParameters({1, 2, 3, 4}, path()); }); };
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because after setuid the process no longer has the right
            // to change it. The child reports through its exit status, which holds only 0 to 255,
            // with 255 meaning that the change of user failed. It leaves with _exit so that it
            // does not run the parent's exit handlers or flush its copied output buffers.
            const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(dropped ? save() : 255);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status to compare, so that is ruled out first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), errc::accessDenied);
    } else {
        EXPECT_EQ(save(), errc::accessDenied);
    }
    EXPECT_EQ(readFile(), savedExample);
    EXPECT_EQ(names(), std::vector<std::string>{parameterFileName});
}

// A file size limit below 76 bytes cuts the write short, as a full disk
// does: the old file must survive byte for byte.
TEST_F(ParameterFile, AShortWriteKeepsTheOldFile) {
    // These 26 bytes fit under the limit of 50 set below and the 76 new ones do not, so only the
    // save can run into it.
    const std::string old = "0.5\r\n0.25\r\n0.125\r\n0.0625\r\n";
    writeFile(parameterFileName, old);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the copied hard limit stays, so the old value can be set
    // again without special rights.
    rlimit small = saved;
    small.rlim_cur = 50;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The code is stored and checked only after the limit and the signal handler are back, so the
    // test's own output is not written under the limit.
    const int code = failureCode([&] { saveParameters({0.01, 2.0, 0.05, 1.0}, path()); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, errc::diskWriteError);
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(names(), std::vector<std::string>{parameterFileName});
}

}  // namespace
}  // namespace kyvadlo
