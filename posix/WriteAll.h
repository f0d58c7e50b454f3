#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace kyvadlo {

// How a write of a whole buffer ended.
struct WriteOutcome {
    std::size_t written = 0;  // the bytes that went out, from the start
    int error = 0;            // the errno of the write that failed; 0 if none did

    // Everything went out.
    bool whole(std::string_view bytes) const { return written == bytes.size(); }
};

// Writes the whole of `bytes` to `fd`, one write after another: a write cut
// short by a signal (EINTR) or taking only part goes on with the rest. Stops
// at the first write that fails (its errno in `error`) or that takes nothing
// (`error` 0, `written` short), which would otherwise repeat without end.
WriteOutcome writeAll(int fd, std::string_view bytes);

// The same with pwrite at `offset`, the file's position left as it was.
WriteOutcome writeAllAt(int fd, std::string_view bytes, off_t offset);

}  // namespace kyvadlo
