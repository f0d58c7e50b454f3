#pragma once

#include <functional>
#include <string>
#include <utility>

namespace kyvadlo {

// The one failure of a run: a run-time error code (2 to 255) and the
// operation where it happened. Thrown at the failing operation and caught
// only by main, which turns it into the message and the exit status.
struct RunTimeError {
    int code;
    // Name of the failing operation; empty until an enclosing operation
    // names itself (see withLocation).
    std::string where;
};

// Codes of the run-time error stop that this program can reach.
namespace errc {
inline constexpr int fileNotFound = 2;
inline constexpr int pathNotFound = 3;
inline constexpr int tooManyOpenFiles = 4;
inline constexpr int accessDenied = 5;
inline constexpr int diskWriteError = 101;
inline constexpr int invalidNumericFormat = 106;
inline constexpr int writeProtected = 150;
inline constexpr int driveNotReady = 152;
inline constexpr int generalFailure = 162;
inline constexpr int divisionByZero = 200;
inline constexpr int heapOverflow = 203;  // not enough memory
inline constexpr int floatingPointOverflow = 205;
inline constexpr int invalidFloatingPointOperation = 207;
}  // namespace errc

// Runs fn(args...); a RunTimeError escaping it without a location gets
// `where`. The innermost named operation therefore names the failure.
template <typename Fn, typename... Args>
decltype(auto) withLocation(const char* where, Fn&& fn, Args&&... args) {
    try {
        return std::invoke(std::forward<Fn>(fn), std::forward<Args>(args)...);
    } catch (RunTimeError& e) {
        if (e.where.empty()) {
            e.where = where;
        }
        throw;
    }
}

}  // namespace kyvadlo
