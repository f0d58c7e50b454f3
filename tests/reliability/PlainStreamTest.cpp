// The plain dialogue's standard streams as a careless shell or script
// leaves them: no input at all, an output that takes nothing or is not
// there, one endless line. Each ends with its status and says why on
// standard error; a line of any length takes constant memory.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/reliability/Outside.h"
#include "tests/support/ProgramInPty.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

const std::string plain = KYVADLO_BINARY;

TEST(PlainStreams, EndWithTheirStatusAndSayWhy) {
    struct Case {
        const char* name;
        bool inputClosed;
        Output output;
        int status;
        std::string message;
    };
    const Case cases[] = {
        // Before: the signal descriptor took the free number 0 and was
        // polled as the input, for ever.
        {"no standard input (<&-)", true, Output::pipe, 252, "the input ended"},
        {"an output that takes nothing (>/dev/full)", false, Output::full, 101,
         "the output could not be written (run-time error 101)"},
        {"no standard output (>&-)", false, Output::closed, 101,
         "the output could not be written (run-time error 101)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        sandbox.writeFile("Kyvadlo.Dat", typicalParameterFile);
        ChildSetting setting;
        setting.input = "n\nn\n3\n";
        setting.inputClosed = c.inputClosed;
        setting.output = c.output;
        const ChildEnding ending = runChild(sandbox.workDir(), {plain, "--plain"}, setting);
        EXPECT_EQ(ending.status, c.status) << ending.err;
        EXPECT_NE(ending.err.find("kyvadlo: " + c.message), std::string::npos) << ending.err;
    }
}

// A line keeps what a typed answer holds and the rest is thrown away as
// it is read: the menu answer 3 followed by 30 MB of blanks ends the run
// as 3 does, in the memory of a short one (it took over 90 MB).
TEST(PlainStreams, AnEndlessLineTakesConstantMemory) {
    Sandbox sandbox;
    sandbox.writeFile("Kyvadlo.Dat", typicalParameterFile);
    // Written in pieces beside the working folder: a child forked from a
    // test holding the whole input would count it as its own memory.
    ChildSetting setting;
    setting.inputFile = sandbox.workDir().string() + ".long";
    {
        std::ofstream input(setting.inputFile, std::ios::binary);
        input << "n\nn\n3";
        const std::string blanks(1'000'000, ' ');
        for (int i = 0; i < 30; ++i) {
            input << blanks;
        }
        input << "\n";
    }
    const ChildEnding ending = runChild(sandbox.workDir(), {plain, "--plain"}, setting);
    EXPECT_EQ(ending.status, 0) << ending.err;
    // The sanitizers hold freed memory back, so that their peak grows with
    // the amount read.
    if (!sanitizedBuild()) {
        EXPECT_LT(ending.peakKiB, 16 * 1024);
    }
}

}  // namespace
}  // namespace kyvadlo::reliability
