#pragma once

#include <utility>

namespace kyvadlo {

// One open file descriptor, closed on every way out. Moves, never copies.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    // Gives up ownership: the caller closes it.
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held (ignoring the result) and takes `fd`.
    void reset(int fd = -1);
    // Closes it now and says whether the closing succeeded, for writers
    // whose last error shows only here. After EINTR the descriptor is gone
    // on Linux as well, so that counts as closed; errno tells the rest.
    bool close();

private:
    int fd_ = -1;
};

}  // namespace kyvadlo
