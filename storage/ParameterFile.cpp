#include "storage/ParameterFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

#include "posix/FileDescriptor.h"
#include "storage/FileErrors.h"
#include "storage/FileReplacement.h"
#include "text/CharSource.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

// Closes `file` and fails with the error of the closing, which for a
// writer can be the first sign of a failing device.
void closeOrFail(FileDescriptor& file) {
    if (!file.close()) {
        failFile(errno);
    }
}

// The bytes of a file, read in small blocks as the number reader asks for
// them, so a file of any length is read in constant memory.
class FileSource final : public CharSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}

    std::optional<unsigned char> peek() override {
        if (pos_ == length_ && !fill()) {
            return std::nullopt;
        }
        return buffer_[pos_];
    }

    void take() override {
        if (pos_ < length_) {
            ++pos_;
        }
    }

private:
    bool fill() {
        if (atEnd_) {
            return false;
        }
        ssize_t n = 0;
        do {
            n = ::read(fd_, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            failFile(errno);
        }
        if (n == 0) {
            atEnd_ = true;
            return false;
        }
        pos_ = 0;
        length_ = static_cast<std::size_t>(n);
        return true;
    }

    int fd_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    bool atEnd_ = false;
};

// The four lines of the file: each value in the 17-character format, CR LF.
std::string fileText(const PendulumParameters& p) {
    std::string text;
    for (const Real value : {p.ms, p.mk, p.r, p.l}) {
        text += formatRealDefault(value);
        text += "\r\n";
    }
    return text;
}

}  // namespace

PendulumParameters loadParameters(const std::string& path) {
    // O_NONBLOCK: a FIFO of that name must not hang the open; only a
    // regular file is read, so that a device cannot feed the run for ever.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        failFile(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        failFile(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        failNotRegular();
    }
    FileSource in(file.get());
    PendulumParameters p;
    p.ms = readReal(in);
    p.mk = readReal(in);
    p.r = readReal(in);
    p.l = readReal(in);
    closeOrFail(file);
    return p;
}

void saveParameters(const PendulumParameters& p, const std::string& path) {
    writeFileAtomically(path, fileText(p));
}

}  // namespace kyvadlo
