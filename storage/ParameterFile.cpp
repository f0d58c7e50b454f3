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
#include "real/RunTimeError.h"
#include "text/CharSource.h"
#include "text/NumberText.h"

namespace kyvadlo {

int fileErrorCode(int errnum) {
    switch (errnum) {
        case ENOENT:
            return errc::fileNotFound;
        case ENOTDIR:
            return errc::pathNotFound;
        case EMFILE:
        case ENFILE:
            return errc::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
            return errc::accessDenied;
        case ENOSPC:
        case EDQUOT:
            return errc::diskWriteError;
        case EROFS:
            return errc::writeProtected;
        case EIO:
            return errc::generalFailure;
        default:
            return errnum;
    }
}

namespace {

[[noreturn]] void failFile(int errnum) {
    throw RunTimeError{fileErrorCode(errnum), {}};
}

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

// The permission bits of an existing file at `path`, nullopt when there is
// none. Opening it for writing (without truncating) refuses a read-only file
// or a directory of that name before anything is written, as writing in
// place would; O_NONBLOCK keeps a FIFO of that name from hanging the run.
std::optional<mode_t> existingFileMode(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        failFile(errno);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        failFile(errno);
    }
    closeOrFail(file);
    return st.st_mode & 07777;
}

// Where a parameter file that is a symbolic link really lies: writing in
// place went through the link, so the rename must replace its target and
// keep the link. A path that is no link stands for itself.
std::string linkTarget(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        std::array<char, 4096> target{};
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (n < 0) {
            return path;
        }
        std::string next(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (!next.empty() && next.front() != '/' && slash != std::string::npos) {
            next = path.substr(0, slash + 1) + next;
        }
        path = next;
    }
    failFile(ELOOP);
}

// The rename itself onto the medium too, as far as the folder allows.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) {
        ::fsync(dir.get());
    }
}

// A new file beside the parameter file that takes its place only by
// rename(); removed again on every way out before that.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        const std::string stem = folder + "." + base + "." + std::to_string(::getpid()) + ".";
        for (int attempt = 0;; ++attempt) {
            path_ = stem + std::to_string(attempt) + ".tmp";
            // 0666 less the umask, as a newly created parameter file gets.
            file_.reset(
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
            if (file_) {
                return;
            }
            if (errno != EEXIST || attempt == 99) {
                failFile(errno);
            }
        }
    }
    ~TemporaryFile() {
        file_.reset();
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void setMode(mode_t mode) {
        if (::fchmod(file_.get(), mode) != 0) {
            failFile(errno);
        }
    }

    // All of `text`; a short write means the medium is full.
    void write(const std::string& text) {
        ssize_t n = 0;
        do {
            n = ::write(file_.get(), text.data(), text.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            failFile(errno);
        }
        if (static_cast<std::size_t>(n) != text.size()) {
            throw RunTimeError{errc::diskWriteError, {}};
        }
    }

    // Onto the medium and closed: a full disk or a failing device shows
    // here at the latest, while the old file is still in place.
    void flushAndClose() {
        if (::fsync(file_.get()) != 0) {
            failFile(errno);
        }
        closeOrFail(file_);
    }

    void renameTo(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            failFile(errno);
        }
        renamed_ = true;
    }

private:
    std::string path_;
    FileDescriptor file_;
    bool renamed_ = false;
};

}  // namespace

PendulumParameters loadParameters(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        failFile(errno);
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

// The new contents go to a temporary file first and replace the old file
// in one rename, so a failure at any step leaves the old file byte for byte.
void saveParameters(const PendulumParameters& p, const std::string& link) {
    const std::string text = fileText(p);
    const std::string path = linkTarget(link);
    const std::optional<mode_t> oldMode = existingFileMode(path);
    TemporaryFile temporary(path);
    if (oldMode) {
        temporary.setMode(*oldMode);
    }
    temporary.write(text);
    temporary.flushAndClose();
    temporary.renameTo(path);
    syncFolderOf(path);
}

}  // namespace kyvadlo
