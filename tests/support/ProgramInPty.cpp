#include "tests/support/ProgramInPty.h"

#include <set>
#include <vector>

namespace kyvadlo::reliability {

namespace {

// Exit codes of the sanitizers, apart from every status of the program.
constexpr const char* asanOptions = "ASAN_OPTIONS=exitcode=86:abort_on_error=0";
constexpr const char* ubsanOptions = "UBSAN_OPTIONS=exitcode=87:print_stacktrace=1";
// The desktop libraries that the graph's window loads leave allocations
// behind at exit, which the leak check would count as the program's.
constexpr const char* withoutLeakCheck = ":detect_leaks=0";

e2e::Launch launchFor(const Start& start) {
    std::vector<std::string> env = {ubsanOptions};
    std::string asan = asanOptions;
    if (!start.display.empty()) {
        env.push_back("DISPLAY=" + start.display);
        asan += withoutLeakCheck;
    }
    if (!start.preload.empty()) {
        env.push_back("LD_PRELOAD=" + start.preload);
        asan += ":verify_asan_link_order=0";  // the preloaded library comes first
    }
    env.push_back(asan);
    env.insert(env.end(), start.environment.begin(), start.environment.end());
    std::vector<std::string> argv{programPath()};
    argv.insert(argv.end(), start.arguments.begin(), start.arguments.end());
    return e2e::Launch{.argv = argv,
                       .stdoutToFile = false,
                       .unprivileged = start.unprivileged,
                       .environment = env,
                       .standardOutput = start.standardOutput,
                       .ownProcessGroup = start.ownProcessGroup,
                       .deviceAttributes = start.deviceAttributes,
                       .ignoredSignals = start.ignoredSignals,
                       .widthPx = start.widthPx,
                       .heightPx = start.heightPx};
}

}  // namespace

std::string programPath() {
    return KYVADLO_PROGRAM;
}

bool sanitizedBuild() {
    return KYVADLO_PROGRAM_SANITIZED != 0;
}

bool isProgramStatus(int status) {
    static const std::set<int> statuses = {0, 1, 2, 5, 101, 106, 200, 203, 205, 207, 255};
    return statuses.count(status) != 0;
}

ProgramInPty::ProgramInPty(const Sandbox& sandbox, const Start& start)
    : PtySession(sandbox, launchFor(start)) {}

}  // namespace kyvadlo::reliability
