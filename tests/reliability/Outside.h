#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kyvadlo::reliability {

// Where a child's standard output goes.
enum class Output {
    pipe,    // read back into ChildEnding::out
    file,    // the file `outputFile` in the folder, as `> t.csv` makes it
    full,    // /dev/full, which takes nothing
    closed,  // no standard output at all
};

// The streams and limits a child starts with, as a careless or hostile
// shell leaves them.
struct ChildSetting {
    std::string input;         // standard input: a file holding these bytes
    std::string inputFile;     // or this file, when it is named (large inputs)
    bool inputClosed = false;  // no standard input at all
    Output output = Output::pipe;
    std::string outputFile;                // for Output::file
    rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes, as ulimit -f sets it
};

struct ChildEnding {
    int status = -1;   // the exit status as a shell gives it (128 + n for signal n); -1 on timeout
    std::string out;   // standard output, when it was a pipe
    std::string err;   // standard error (always a pipe, which no file size limit cuts)
    long peakKiB = 0;  // the child's peak resident memory
};

// A small tmpfs mounted over `where`; unmounted again at the end. Needs root
// and the right to mount.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& where, const std::string& size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }

    // Fills what is left with one file.
    void fill(const std::string& name) const;

private:
    std::filesystem::path where_;
    bool mounted_ = false;
    std::string reason_;
};

// Runs `argv` (the program first) in `folder` with no controlling terminal,
// with every signal at its default, and waits at most 20 s for its end.
ChildEnding runChild(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                     const ChildSetting& setting);

}  // namespace kyvadlo::reliability
