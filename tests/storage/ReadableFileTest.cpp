// A data file is read only when it is a regular file; the other refusals
// keep the codes of the parameter file.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "real/RunTimeError.h"
#include "storage/ReadableFile.h"
#include "tests/support/ScratchFolder.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

// Gives the code of the refusal, or 0 when the file opens, so that a file accepted by mistake
// fails the comparison with the expected code.
int openingCode(const std::string& path) {
    try {
        ReadableFile::openRegular(path);
    } catch (const RunTimeError& e) {
        return e.code;
    }
    return 0;
}

class DataFile : public testing::ScratchFolderTest {};

TEST_F(DataFile, ReadsARegularFileAndRefusesTheRest) {
    const fs::path& folder = folder_;
    put("data.csv", "angle\n56,5\n");
    const std::string data = file("data.csv");
    fs::create_directory(folder / "folder");
    const std::string fifo = (folder / "fifo").string();
    // An assertion that stops the test, because the FIFO check below means nothing unless the FIFO
    // exists.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    ReadableFile file = ReadableFile::openRegular(data);
    char buffer[64];
    std::string read;
    // A read of 0 bytes is the end of the file. The buffer is not terminated, so just the n bytes
    // read are appended.
    for (std::size_t n; (n = file.read(buffer, sizeof buffer)) != 0;) {
        read.append(buffer, n);
    }
    EXPECT_EQ(read, "angle\n56,5\n");

    EXPECT_EQ(openingCode((folder / "missing.csv").string()), errc::fileNotFound);
    EXPECT_EQ(openingCode((folder / "folder").string()), errc::accessDenied);
    EXPECT_EQ(openingCode(fifo), errc::accessDenied) << "a FIFO neither hangs nor is read";
    EXPECT_EQ(openingCode("/dev/zero"), errc::accessDenied);
    // Here data.csv, a file, stands where the path needs a folder.
    EXPECT_EQ(openingCode(data + "/x"), errc::pathNotFound);
}

}  // namespace
}  // namespace kyvadlo
