// The real binary fitting a tracked swing piped into it, as a video analysis
// program's export.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/PipedRun.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::e2e {
namespace {

namespace fs = std::filesystem;

// The caller's args come last, after the program, the subcommand and the typical options, so a
// test names only what differs.
PipedRun fit(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv{KYVADLO_BINARY, "fit"};
    argv.insert(argv.end(), typicalOptions.begin(), typicalOptions.end());
    argv.insert(argv.end(), args.begin(), args.end());
    return runPipedInScratch("fit", argv, input);
}

TEST(FitEndToEnd, ATrackedSwingFromStandardInput) {
    const fs::path sample = fs::path(KYVADLO_SOURCE_DIR) / "docs/samples/tracked-swing.csv";
    // Binary mode keeps the line ends as they are, so the piped bytes are those that the program
    // reads from the file itself.
    std::ifstream in(sample, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> pivot{"--pivot-x", "0.812", "--pivot-y", "1.634"};
    std::vector<std::string> fromFile{"--data", sample.string()};
    fromFile.insert(fromFile.end(), pivot.begin(), pivot.end());
    std::vector<std::string> fromInput{"--data", "-"};
    fromInput.insert(fromInput.end(), pivot.begin(), pivot.end());

    // The run on the named file is the reference. It must succeed, or the comparison of the two
    // outputs would say nothing about reading from standard input.
    const PipedRun file = fit(fromFile, "");
    ASSERT_EQ(file.status, 0) << file.err;
    const PipedRun piped = fit(fromInput, bytes);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, file.out);
    EXPECT_EQ(piped.err, "");

    // Empty input is a usage error with status 2: nothing on standard output, and a message that
    // names standard input instead of the "-".
    const PipedRun empty = fit({"--data", "-"}, "");
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err,
              "kyvadlo: --data: standard input: holds no measurements\nTry 'kyvadlo --help'.\n");
}

}  // namespace
}  // namespace kyvadlo::e2e
