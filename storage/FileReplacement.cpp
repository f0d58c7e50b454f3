#include "storage/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "posix/AbruptEnd.h"
#include "posix/FileDescriptor.h"
#include "posix/WriteAll.h"
#include "real/RunTimeError.h"
#include "storage/FileErrors.h"

namespace kyvadlo {

namespace {

constexpr int mostLinks = 40;  // as the kernel follows at most
constexpr int temporaryNames = 100;

// The folder part of `path` with its slash; empty for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string folderToOpen(const std::string& path) {
    const std::string folder = folderOf(path);
    return folder.empty() ? "." : folder;
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's protected-symlinks rule: in a sticky folder that anyone may
// write, a link is followed only for its owner, or when the folder's owner
// owns it too, so that nobody can plant a link there for another to save
// through.
bool mayFollow(const std::string& link, const struct stat& linkStatus) {
    if (linkStatus.st_uid == ::geteuid()) {
        return true;
    }
    struct stat folder {};
    if (::stat(folderToOpen(link).c_str(), &folder) != 0) {
        failFile(errno);
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || folder.st_uid == linkStatus.st_uid;
}

std::string readLink(const std::string& link) {
    std::array<char, 4096> target{};
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (n < 0) {
        failFile(errno);
    }
    std::string next(target.data(), static_cast<std::size_t>(n));
    if (!next.empty() && next.front() != '/') {
        next = folderOf(link) + next;
    }
    return next;
}

// The name a save writes: a path that is no link stands for itself, a
// link for its target, so that the rename replaces the target and keeps
// the link. `status` is that of the name found; false when nothing is there.
bool resolveLinks(std::string& path, struct stat& status) {
    for (int depth = 0; depth <= mostLinks; ++depth) {
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return false;
            }
            failFile(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            return true;
        }
        if (!mayFollow(path, status)) {
            failNotRegular();
        }
        path = readLink(path);
    }
    failFile(ELOOP);
}

void writeWhole(int fd, std::string_view text, off_t offset) {
    const WriteOutcome written = writeAllAt(fd, text, offset);
    if (written.error != 0) {
        failFile(written.error);
    }
    if (!written.whole(text)) {
        failFile(ENOSPC);  // nothing written and no reason given: no room
    }
}

void flushAndClose(FileDescriptor& file) {
    if (::fsync(file.get()) != 0) {
        failFile(errno);
    }
    if (!file.close()) {
        failFile(errno);
    }
}

// A folder removed while it is still the working folder has no links left;
// the system refuses new files in it, with ENOENT or EPERM.
bool folderHasGone(const std::string& path) {
    struct stat folder {};
    return ::stat(folderToOpen(path).c_str(), &folder) == 0 && folder.st_nlink == 0;
}

// The rename itself onto the medium too, as far as the folder allows.
void syncFolderOf(const std::string& path) {
    const FileDescriptor dir(
        ::open(folderToOpen(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) {
        ::fsync(dir.get());
    }
}

// Whether `name` is "." + base + ".<pid>.<n>.tmp", a name this program
// gives a new file for the rename, and of which process.
std::optional<long> temporaryNameOwner(std::string_view name, std::string_view base) {
    // Appended piece by piece: the chain of operator+ draws a false overlap
    // warning from g++ 12 at -O3.
    std::string prefix = ".";
    prefix.append(base);
    prefix += '.';
    if (name.substr(0, prefix.size()) != prefix || !name.ends_with(".tmp")) {
        return std::nullopt;
    }
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const std::size_t dot = middle.find('.');
    const auto digits = [](std::string_view v) {
        return !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dot == std::string_view::npos || !digits(middle.substr(0, dot)) ||
        !digits(middle.substr(dot + 1)) || dot > 9) {
        return std::nullopt;
    }
    return std::stol(std::string(middle.substr(0, dot)));
}

// Removes the names of new files that a run of this program killed
// half-way left behind (a process that no longer exists, the user's own
// file), so that they do not gather for ever.
void removeStaleTemporaryNames(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string base = baseOf(target);
    DIR* dir = ::opendir(folderToOpen(target).c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<long> pid = temporaryNameOwner(entry->d_name, base);
        if (!pid || ::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) {
            continue;
        }
        const std::string stale = folder + entry->d_name;
        struct stat st {};
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(stale.c_str());
        }
    }
    ::closedir(dir);
}

// A new file in the folder of the parameter file, which takes its place
// only by rename(). Where the system allows it, the file has no name until
// it is complete, so that a run killed meanwhile leaves nothing behind; a
// name it has only for the rename is removed on every way out, an abrupt
// end from a signal included.
class Replacement {
public:
    explicit Replacement(const std::string& target)
        : folder_(folderToOpen(target)),
          stem_(folderOf(target) + "." + baseOf(target) + "." + std::to_string(::getpid()) + ".") {}
    ~Replacement() {
        file_.reset();
        if (!name_.empty()) {
            ::unlink(name_.c_str());
            forgetAbruptEndName();
        }
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // False with errno when the folder refuses a new file.
    bool create();
    // False when the owner and group cannot be given to the new file.
    bool takeOwnerAndMode(const struct stat& old);
    int fd() const { return file_.get(); }
    void putInPlaceOf(const std::string& target);

private:
    bool createNamed();
    void linkIn();

    std::string folder_;
    std::string stem_;
    std::string name_;  // while the file has a name of its own
    FileDescriptor file_;
    bool unnamed_ = false;
};

bool Replacement::create() {
#ifdef O_TMPFILE
    // 0666 less the umask, as a newly created parameter file gets.
    file_.reset(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file_) {
        unnamed_ = true;
        return true;
    }
    // Where the file system has no unnamed files, a named one does.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    return createNamed();
}

bool Replacement::createNamed() {
    for (int attempt = 0; attempt < temporaryNames; ++attempt) {
        const std::string name = stem_ + std::to_string(attempt) + ".tmp";
        removeOnAbruptEnd(name.c_str());
        file_.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
        if (file_) {
            name_ = name;
            return true;
        }
        forgetAbruptEndName();
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;  // errno is EEXIST: every name is taken
}

bool Replacement::takeOwnerAndMode(const struct stat& old) {
    struct stat mine {};
    if (::fstat(file_.get(), &mine) != 0) {
        failFile(errno);
    }
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(file_.get(), old.st_uid, old.st_gid) != 0) {
        if (errno == EPERM) {
            return false;
        }
        failFile(errno);
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    if (::fchmod(file_.get(), old.st_mode & 07777) != 0) {
        failFile(errno);
    }
    return true;
}

// The complete unnamed file gets a name beside the target for the rename.
void Replacement::linkIn() {
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    for (int attempt = 0; attempt < temporaryNames; ++attempt) {
        const std::string name = stem_ + std::to_string(attempt) + ".tmp";
        removeOnAbruptEnd(name.c_str());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = name;
            return;
        }
        forgetAbruptEndName();
        if (errno != EEXIST) {
            failFile(errno);
        }
    }
    failFile(EEXIST);
}

void Replacement::putInPlaceOf(const std::string& target) {
    if (::fsync(file_.get()) != 0) {
        failFile(errno);
    }
    if (unnamed_) {
        linkIn();  // through the descriptor, so before it is closed
    }
    if (!file_.close()) {
        failFile(errno);
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) {
        failFile(errno);
    }
    name_.clear();
    forgetAbruptEndName();
    syncFolderOf(target);
}

// The parameter file as the save finds it: where it really lies, and, when
// it exists, the file itself opened for writing.
struct SaveTarget {
    std::string path;       // the name a save writes, after the links
    FileDescriptor file;    // open for writing; invalid when there is no file yet
    bool readable = false;  // `file` is open for reading too
    struct stat status {};  // of `file`, when there is one
};

// Follows the links of `path` as the kernel's protected-symlinks rule would
// and opens what it names for writing, and for reading where it may, so
// that an in-place write can put the old bytes back. Fails with code 5 for
// a link that must not be followed and for anything that is no regular
// file, and with the file's own code when it may not be written.
SaveTarget findSaveTarget(const std::string& path) {
    SaveTarget target;
    target.path = path;
    struct stat found {};
    if (!resolveLinks(target.path, found)) {
        return target;
    }
    if (!S_ISREG(found.st_mode)) {
        failNotRegular(S_ISDIR(found.st_mode) ? EISDIR : EACCES);
    }
    // Opening it for writing (without truncating) refuses a read-only file
    // before anything is written; O_NONBLOCK and O_NOFOLLOW keep a FIFO or a
    // link put there meanwhile from hanging the run or being followed.
    constexpr int flags = O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    target.file.reset(::open(target.path.c_str(), O_RDWR | flags));
    target.readable = target.file.valid();
    if (!target.file && errno == EACCES) {
        target.file.reset(::open(target.path.c_str(), O_WRONLY | flags));
    }
    if (!target.file) {
        failFile(errno);
    }
    if (::fstat(target.file.get(), &target.status) != 0) {
        failFile(errno);
    }
    if (!S_ISREG(target.status.st_mode)) {
        failNotRegular();
    }
    return target;
}

// A file larger than the file size limit would be cut short; in place that
// is refused before a byte of the old contents changes.
void failBeyondSizeLimit(std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur) {
        failFile(EFBIG);
    }
}

// The old bytes that a write of `size` bytes from the start overwrites.
std::string bytesOverwritten(const SaveTarget& target, std::size_t size) {
    const auto length =
        std::min(size, static_cast<std::size_t>(std::max<off_t>(target.status.st_size, 0)));
    std::string old(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(target.file.get(), old.data() + done, length - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failFile(errno);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    old.resize(done);
    return old;
}

// Writes `text` over the old contents of the file and cuts it to that
// length: for a file that must keep its identity. The room is reserved
// and the size limit checked first, so that a full disk or the limit fails
// before the old contents change; a write cut short all the same (an
// input/output error, a file system that reserves no room) puts the old
// bytes back as far as the system lets it.
void writeInPlace(SaveTarget& target, std::string_view text) {
    failBeyondSizeLimit(text.size());
#ifdef FALLOC_FL_KEEP_SIZE
    if (::fallocate(target.file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) !=
            0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        failFile(errno);
    }
#endif
    const std::string old = target.readable ? bytesOverwritten(target, text.size()) : "";
    try {
        writeWhole(target.file.get(), text, 0);
        if (::ftruncate(target.file.get(), static_cast<off_t>(text.size())) != 0) {
            failFile(errno);
        }
    } catch (...) {
        if (target.readable) {
            const int fd = target.file.get();
            writeAllAt(fd, old, 0);
            if (::ftruncate(fd, target.status.st_size) != 0) {
                // The first failure is the one to report.
            }
        }
        throw;
    }
    flushAndClose(target.file);
}

}  // namespace

// The one way to reach a sink's parts from the writers here.
class FileSinkAccess {
public:
    static FileSink make(int fd) { return FileSink(fd); }
    static void flush(FileSink& sink) { sink.flush(); }
    static std::string_view kept(const FileSink& sink) { return sink.buffer_; }
};

namespace {

// Bytes gathered before they go to the file in one write.
constexpr std::size_t sinkBlock = 64 * 1024;

}  // namespace

void FileSink::write(std::string_view bytes) {
    if (fd_ < 0) {
        buffer_.append(bytes);
        return;
    }
    if (buffer_.size() + bytes.size() < sinkBlock) {
        buffer_.append(bytes);
        return;
    }
    flush();
    if (bytes.size() < sinkBlock) {
        buffer_.append(bytes);
        return;
    }
    writeWhole(fd_, bytes, static_cast<off_t>(offset_));
    offset_ += bytes.size();
}

void FileSink::flush() {
    if (fd_ < 0 || buffer_.empty()) {
        return;
    }
    writeWhole(fd_, buffer_, static_cast<off_t>(offset_));
    offset_ += buffer_.size();
    buffer_.clear();
}

void writeFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer) {
    SaveTarget target = findSaveTarget(path);
    const struct stat* old = target.file ? &target.status : nullptr;
    const auto inPlace = [&] {
        FileSink sink = FileSinkAccess::make(-1);
        writer(sink);
        writeInPlace(target, FileSinkAccess::kept(sink));
    };
    if (old != nullptr && old->st_nlink > 1) {
        inPlace();
        return;
    }
    removeStaleTemporaryNames(target.path);
    Replacement replacement(target.path);
    if (!replacement.create()) {
        const int refusal = errno;
        if (folderHasGone(target.path)) {
            FileError gone;
            gone.code = errc::pathNotFound;
            gone.errnum = refusal;
            throw gone;
        }
        if ((refusal == EACCES || refusal == EPERM) && old != nullptr) {
            inPlace();
            return;
        }
        failFile(refusal);
    }
    if (old != nullptr && !replacement.takeOwnerAndMode(*old)) {
        inPlace();
        return;
    }
    FileSink sink = FileSinkAccess::make(replacement.fd());
    writer(sink);
    FileSinkAccess::flush(sink);
    replacement.putInPlaceOf(target.path);
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    writeFileAtomically(path, [bytes](FileSink& sink) { sink.write(bytes); });
}

}  // namespace kyvadlo
