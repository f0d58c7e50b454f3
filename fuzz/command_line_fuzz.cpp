// The command line on any words: the input split at NUL bytes into the
// arguments of the commands that the list of commands marks as fuzzed
// (deflection, speed and table). Whatever the words, the run ends with a
// status the commands can give, never with an exception; a success writes
// no message but warnings, a failure no results, and every message is a
// usage error with its hint or a run-time error with its code.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "tests/support/TypicalRun.h"

namespace {

using namespace kyvadlo;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

[[noreturn]] void fail(const char* what, const std::string& out, const std::string& err) {
    std::fprintf(stderr, "%s\n--- out:\n%s\n--- err:\n%s\n", what, out.c_str(), err.c_str());
    std::abort();
}

// "--data -" reads standard input: an empty one, so that a run never waits
// on the fuzzer's own.
void emptyStandardInput() {
    static const bool done = [] {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && fd != STDIN_FILENO) {
            ::dup2(fd, STDIN_FILENO);
            ::close(fd);
        }
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emptyStandardInput();
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    // The parameter file of the working folder is not read: the four
    // parameters come first, so a run never waits on a file, and any later
    // --params or parameter takes their place. A file that --data names is
    // read only when it is a regular file, which cannot make a run wait.
    std::vector<std::string> words = {args[0]};
    words.insert(words.end(), typicalOptions.begin(), typicalOptions.end());
    words.insert(words.end(), args.begin() + 1, args.end());
    std::vector<std::unique_ptr<Command>> commands = fuzzedCommands();
    std::ostringstream out;
    std::ostringstream err;
    DialogueOptions dialogue;
    const Language language = size > 0 && data[0] % 2 == 1 ? Language::czech : Language::english;
    const std::optional<int> status =
        runCommandLine(words, out, err, language, dialogue, std::move(commands));
    if (!status) {
        return 0;  // no command: the dialogue would run
    }
    if (*status == 0) {
        // Only warnings of values outside their range, one a line.
        std::istringstream lines(err.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("kyvadlo: warning: ", 0) != 0 &&
                line.rfind("kyvadlo: varovani: ", 0) != 0 &&
                line.rfind("kyvadlo: varování: ", 0) != 0) {
                fail("a message after a success", out.str(), err.str());
            }
        }
        return 0;
    }
    if (!out.str().empty()) {
        fail("results after a failure", out.str(), err.str());
    }
    // "kyvadlo: ... Try 'kyvadlo --help'." with 2, or "kyvadlo: ... (run-time
    // error N)" with N, in any language.
    const std::string& message = err.str();
    const std::string code = std::to_string(*status) + ")\n";
    const bool usage = *status == 2 && endsWith(message, "'kyvadlo --help'.\n");
    const bool failure = endsWith(message, " error " + code) ||
                         endsWith(message, " behu " + code) || endsWith(message, " běhu " + code);
    if (message.rfind("kyvadlo: ", 0) != 0 || !(usage || failure)) {
        fail("a message of no known form", out.str(), message);
    }
    return 0;
}
