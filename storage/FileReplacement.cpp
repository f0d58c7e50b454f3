#include "storage/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "posix/AbruptEnd.h"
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

void writeAll(int fd, const std::string& text, off_t offset) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failFile(errno);
        }
        if (n == 0) {
            throw RunTimeError{errc::diskWriteError, {}};
        }
        done += static_cast<std::size_t>(n);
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
    return ::stat(folderToOpen(path).c_str(), &folder) != 0 || folder.st_nlink == 0;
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
    void write(const std::string& text) { writeAll(file_.get(), text, 0); }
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

}  // namespace

SaveTarget findSaveTarget(const std::string& path) {
    SaveTarget target;
    target.path = path;
    struct stat found {};
    if (!resolveLinks(target.path, found)) {
        return target;
    }
    if (!S_ISREG(found.st_mode)) {
        failNotRegular();
    }
    // Opening it for writing (without truncating) refuses a read-only file
    // before anything is written; O_NONBLOCK and O_NOFOLLOW keep a FIFO or a
    // link put there meanwhile from hanging the run or being followed.
    target.file.reset(
        ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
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

void writeInPlace(FileDescriptor& file, const std::string& text) {
#ifdef FALLOC_FL_KEEP_SIZE
    // The room first, where the system can reserve it: a full disk then
    // fails before a byte of the old contents is overwritten.
    if (::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        failFile(errno);
    }
#endif
    writeAll(file.get(), text, 0);
    if (::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0) {
        failFile(errno);
    }
    flushAndClose(file);
}

bool replaceFile(const std::string& target, const struct stat* old, const std::string& text) {
    removeStaleTemporaryNames(target);
    Replacement replacement(target);
    if (!replacement.create()) {
        const int refusal = errno;
        if (folderHasGone(target)) {
            throw RunTimeError{errc::pathNotFound, {}};
        }
        if ((refusal == EACCES || refusal == EPERM) && old != nullptr) {
            return false;
        }
        failFile(refusal);
    }
    if (old != nullptr && !replacement.takeOwnerAndMode(*old)) {
        return false;
    }
    replacement.write(text);
    replacement.putInPlaceOf(target);
    return true;
}

}  // namespace kyvadlo
