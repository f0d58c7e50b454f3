#pragma once

#include <cstddef>
#include <string>

#include "posix/FileDescriptor.h"

namespace kyvadlo {

// A file that a command reads its data from, in blocks.
class ReadableFile {
public:
    // Opens `path` for reading. Only a regular file is read, so that a
    // device or a FIFO cannot feed or hold the run for ever; anything else
    // fails with code 5, as the parameter file does, and a refusal of the
    // file system with its code (2 missing, 3 no such folder, 5, ...).
    static ReadableFile openRegular(const std::string& path);

    // Standard input, whatever it is; it stays open afterwards.
    static ReadableFile standardInput();

    // Up to `size` bytes into `buffer`; 0 at the end. Throws RunTimeError
    // with the file's code when the reading fails.
    std::size_t read(char* buffer, std::size_t size);

private:
    ReadableFile(FileDescriptor owned, int fd) : owned_(std::move(owned)), fd_(fd) {}

    FileDescriptor owned_;  // invalid for standard input
    int fd_;
};

}  // namespace kyvadlo
