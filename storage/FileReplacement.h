#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kyvadlo {

// The bytes of a file being written, taken as the writer makes them. They
// reach the file in large blocks; a write that fails throws RunTimeError
// with the file's code (see writeFileAtomically).
class FileSink {
public:
    ~FileSink() = default;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void write(std::string_view bytes);
    void write(char c) { write(std::string_view(&c, 1)); }

private:
    friend class FileSinkAccess;
    explicit FileSink(int fd) : fd_(fd) {}
    void flush();

    int fd_;                  // the new file, or -1 while the bytes are only kept
    std::string buffer_;      // not written yet; the whole text when fd_ is -1
    std::size_t offset_ = 0;  // of buffer_'s first byte in the file
};

// Writes the file at `path`, all or nothing, for every file the program
// writes (the parameter file, pictures, results): the new bytes go to a new
// file beside the old one, which takes its place in one rename once it is
// complete and on the medium. On any failure, of the file system or of the
// writer (an exception it throws passes through), the old file stays byte
// for byte and nothing new is left beside it.
//
// A new file gets mode 0666 less the umask; a replaced one keeps its mode,
// owner and group. A file that must stay the same file is written in place
// instead: one with other names (hard links), one whose owner the writer
// cannot give to a new file, one in a folder that may not be written. Its
// new contents are then held in full first, and a write cut short puts the
// old bytes back.
//
// Through a symbolic link the link's target is written and the link kept;
// in a sticky folder that anyone may write, a link is followed only when it
// belongs to the writer or to the folder's owner (the kernel's
// protected-symlinks rule). Only a regular file is replaced.
//
// Throws RunTimeError (a FileError where the system refused, with its errno)
// with the run-time error code: 2 no such file, 3 no such folder, 4 too many
// open files, 5 access denied (also: no regular file, a link not to follow),
// 101 disk full or the file size limit reached, 150 a read-only file system.
// SIGXFSZ must be ignored for the file size limit to be an error, not the
// end of the process.
void writeFileAtomically(const std::string& path, std::string_view bytes);
void writeFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer);

}  // namespace kyvadlo
