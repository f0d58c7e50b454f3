#pragma once

#include <sys/stat.h>

#include <string>

#include "posix/FileDescriptor.h"

namespace kyvadlo {

// The parameter file as the save finds it: where it really lies, and, when
// it exists, the file itself opened for writing.
struct SaveTarget {
    std::string path;       // the name a save writes, after the links
    FileDescriptor file;    // open for writing; invalid when there is no file yet
    struct stat status {};  // of `file`, when there is one
};

// Follows the links of `path` as the kernel's protected-symlinks rule would
// and opens what it names for writing. Fails with code 5 for a link that
// must not be followed and for anything that is no regular file, and with
// the file's own code when it may not be written.
SaveTarget findSaveTarget(const std::string& path);

// Writes `text` over the old contents of `file` and cuts it to that length:
// for a file that must keep its identity (other names, an owner the saver
// cannot give a new file, a folder that may not be written).
void writeInPlace(FileDescriptor& file, const std::string& text);

// Replaces the file at `target` (or creates it) in one rename with a file
// holding `text`, with the mode, owner and group of `old` where there is
// one. False, with nothing changed, when the folder may not be written or
// the owner cannot be kept: the caller then writes in place.
bool replaceFile(const std::string& target, const struct stat* old, const std::string& text);

}  // namespace kyvadlo
