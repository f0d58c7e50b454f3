// Any file the program writes, through the one atomic replacement: the
// bytes a writer streams arrive whole, and a failure of the writer, of the
// disk or of the file size limit leaves the old file byte for byte and
// nothing beside it, whether the file is replaced or written in place.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "real/RunTimeError.h"
#include "storage/FileErrors.h"
#include "storage/FileReplacement.h"
#include "tests/support/ScratchFolder.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

class FileWriting : public testing::ScratchFolderTest {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
    }
};

template <typename Fn>
int failureCode(Fn&& fn) {
    try {
        fn();
    } catch (const RunTimeError& e) {
        return e.code;
    }
    return 0;
}

// A text of `n` bytes that no shift of itself matches, so that a block
// written at the wrong offset shows.
std::string numbered(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; text.size() < n; ++i) {
        text += std::to_string(i) + ' ';
    }
    text.resize(n);
    return text;
}

// Pieces of every size around the sink's blocks, the large ones written
// past the buffer, arrive in order.
TEST_F(FileWriting, AStreamingWriterGivesTheWholeFile) {
    const std::string text = numbered(1 << 20);
    const std::size_t pieces[] = {1, 7, 65535, 65536, 65537, 200000, 3, 131072, 4096};
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "a new file");
        if (existing) {
            put("out.csv", "old contents\n");
        }
        writeFileAtomically(path("out.csv"), [&](FileSink& sink) {
            std::size_t at = 0;
            for (std::size_t i = 0; at < text.size(); ++i) {
                const std::size_t n = std::min(pieces[i % std::size(pieces)], text.size() - at);
                sink.write(std::string_view(text).substr(at, n));
                at += n;
            }
        });
        EXPECT_EQ(read("out.csv"), text);
        EXPECT_EQ(names(), std::vector<std::string>{"out.csv"});
    }
}

// The writer's own failure passes through after a megabyte is written:
// the old file stays, a new name is not made, and nothing is left.
TEST_F(FileWriting, AWriterThatThrowsChangesNothing) {
    put("old.png", "old picture");
    const auto failing = [](FileSink& sink) {
        sink.write(numbered(1 << 20));
        throw std::runtime_error("encoder failed");
    };
    EXPECT_THROW(writeFileAtomically(path("old.png"), failing), std::runtime_error);
    EXPECT_THROW(writeFileAtomically(path("new.png"), failing), std::runtime_error);
    EXPECT_EQ(read("old.png"), "old picture");
    EXPECT_EQ(names(), std::vector<std::string>{"old.png"});
}

// A file size limit below the new size cuts the write short, as a full
// disk does, for a file replaced by rename and for one written in place
// because it has a second name: code 101, the old bytes, the link kept.
TEST_F(FileWriting, TheFileSizeLimitKeepsTheOldFile) {
    const std::string old = "0.5\r\n0.25\r\n0.125\r\n0.0625\r\n";
    const std::string text = numbered(76);
    struct Case {
        const char* name;
        bool hardLinked;
        rlim_t limit;
    };
    const Case cases[] = {
        {"replaced", false, 50},
        {"in place", true, 50},
        {"in place, limit at the old size", true, old.size()},
        {"in place, a large file", true, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "out");
        fs::remove_all(folder_ / "other");
        const std::string before = c.limit > 1000 ? numbered(30000) : old;
        put("out", before);
        if (c.hardLinked) {
            fs::create_hard_link(path("out"), path("other"));
        }
        const std::string bytes = c.limit > 1000 ? numbered(50000) : text;

        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = c.limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int code = failureCode([&] { writeFileAtomically(path("out"), bytes); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(code, errc::diskWriteError);
        EXPECT_EQ(read("out"), before);
        if (c.hardLinked) {
            EXPECT_EQ(fs::hard_link_count(path("out")), 2u);
            EXPECT_EQ(names(), (std::vector<std::string>{"other", "out"}));
        } else {
            EXPECT_EQ(names(), std::vector<std::string>{"out"});
        }
    }
}

// In place, the new contents replace the old whole, longer or shorter.
TEST_F(FileWriting, AHardLinkedFileGetsTheNewContentsInPlace) {
    for (const std::size_t size : {10u, 100000u}) {
        SCOPED_TRACE(size);
        put("out", numbered(5000));
        fs::remove(path("other"));
        fs::create_hard_link(path("out"), path("other"));
        writeFileAtomically(path("out"), numbered(size));
        EXPECT_EQ(read("other"), numbered(size));
        EXPECT_EQ(fs::hard_link_count(path("out")), 2u);
    }
}

// The refusal keeps the system's errno, for the words a command gives.
TEST_F(FileWriting, ARefusalCarriesItsErrno) {
    try {
        writeFileAtomically(path("no-such-folder/out.png"), "x");
        FAIL() << "written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code, errc::fileNotFound);
        EXPECT_EQ(e.errnum, ENOENT);
    }
    fs::create_directory(path("folder"));
    EXPECT_EQ(failureCode([&] { writeFileAtomically(path("folder"), "x"); }), errc::accessDenied);
    EXPECT_TRUE(fs::is_directory(path("folder")));
}

}  // namespace
}  // namespace kyvadlo
