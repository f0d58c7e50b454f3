// The real binary reading its measurements from standard input, as a
// spreadsheet's export piped into it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PipedRun.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::e2e {
namespace {

namespace fs = std::filesystem;

// Puts typicalOptions before the test's own arguments, so those stand last on the command line;
// input is the whole standard input.
PipedRun speed(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv{KYVADLO_BINARY, "speed"};
    argv.insert(argv.end(), typicalOptions.begin(), typicalOptions.end());
    argv.insert(argv.end(), args.begin(), args.end());
    return runPipedInScratch("lab-data", argv, input);
}

TEST(LabDataEndToEnd, MeasurementsFromStandardInput) {
    // The same three angles given as an option serve as the reference, so no speeds have to be
    // written down here.
    const PipedRun typed = speed({"--angle", "55,8; 56,4; 56,5"}, "");
    ASSERT_EQ(typed.status, 0) << typed.err;
    // A header, a second column of names, CRLF line ends and decimal commas must change no byte of
    // the output.
    const PipedRun piped =
        speed({"--data", "-"}, "uhel;jmeno\r\n55,8;Jana\r\n56,4;Petr\r\n56,5;Eva\r\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, typed.out);
    EXPECT_EQ(piped.err, "");

    // Input without a single line is refused with status 2, and standard output stays empty.
    const PipedRun empty = speed({"--data", "-", "--angle"}, "");
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err,
              "kyvadlo: --data: standard input: holds no measurements\nTry 'kyvadlo --help'.\n");
}

}  // namespace
}  // namespace kyvadlo::e2e
