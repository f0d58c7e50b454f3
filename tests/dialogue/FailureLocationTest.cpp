// Where a failing run says it stopped: the whole dialogue in-process on a
// fake terminal, in a fresh folder, each case ending in a run-time error
// whose code and location are those the user sees in
// "Runtime error NNN at WHERE.".

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "console/Console.h"
#include "dialogue/Driver.h"
#include "dialogue/RunState.h"
#include "real/RunTimeError.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/Keys.h"
#include "tests/support/ScratchFolder.h"

namespace kyvadlo {
namespace {

struct FailureCase {
    const char* name;
    const char* typed;  // every answer of the run, Enter as "\r"
    int code;
    const char* where;
};

// "n\r" skips the pages; then either "n\r" loads the file (there is none
// unless the case says so) or "a\r" and the four values enter it.
const FailureCase failureCases[] = {
    {"NoFileToLoad", "n\rn\r", errc::fileNotFound, "loadParameters"},
    {"MalformedParameter", "n\ra\r0.01\rx\r", errc::invalidNumericFormat, "readReal"},
    {"MalformedMenuAnswer", "n\ra\r0.01\r1\r0.05\r1\rq\r", errc::invalidNumericFormat,
     "readMenuNumber"},
    {"NoMassAtAll", "n\ra\r0\r0\r0.05\r1\r1\r", errc::divisionByZero, "computeDragCoefficient"},
    {"MalformedSpeed", "n\ra\r0.01\r1\r0.05\r1\r1\rx\r", errc::invalidNumericFormat, "readReal"},
    {"NoCordForTheDeflection", "n\ra\r0.01\r1\r0.05\r0\r1\r300\r", errc::divisionByZero,
     "deflectionCosine"},
    {"MalformedGraphAnswer", "n\ra\r0.01\r1\r0.05\r1\r1\r300\rq\r", errc::invalidNumericFormat,
     "readMenuNumber"},
    {"MalformedSpeedMenuAnswer", "n\ra\r0.01\r1\r0.05\r1\r2\rq\r", errc::invalidNumericFormat,
     "readMenuNumber"},
    {"MalformedDeflection", "n\ra\r0.01\r1\r0.05\r1\r2\r1\rx\r", errc::invalidNumericFormat,
     "readReal"},
    {"NoCordForX", "n\ra\r0.01\r1\r0.05\r0\r2\r2\r0.5\r", errc::divisionByZero, "sineFromX"},
    {"XBeyondTheCord", "n\ra\r0.01\r1\r0.05\r1\r2\r2\r2\r", errc::invalidFloatingPointOperation,
     "angleFromSine"},
    {"NoCordForY", "n\ra\r0.01\r1\r0.05\r0\r2\r3\r0.5\r", errc::divisionByZero, "cosineFromY"},
    {"YBeyondTheSwing", "n\ra\r0.01\r1\r0.05\r1\r2\r3\r3\r", errc::invalidFloatingPointOperation,
     "angleFromCosine"},
    {"NoBulletMass", "n\ra\r0\r1\r0.05\r1\r2\r1\r10\r", errc::divisionByZero, "speedWithoutDrag"},
};

// Named by its case in test lists, not dumped as bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailureLocation : public testing::InScratchFolderTest,
                        public ::testing::WithParamInterface<FailureCase> {};

// The dialogue run on these typed keys: its run-time error, or a failure.
void expectRunTimeError(const std::string& typed, int code, const std::string& where) {
    FakeTerminal terminal;
    terminal.type(typed);
    Console console(terminal);
    RunState state;
    try {
        runDialogue(console, state);
        ADD_FAILURE() << "the run ended without a run-time error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, code);
        EXPECT_EQ(e.where, where);
    }
}

TEST_P(FailureLocation, TheRunStopsWithTheCodeAtTheOperationThatFailed) {
    expectRunTimeError(GetParam().typed, GetParam().code, GetParam().where);
}

INSTANTIATE_TEST_SUITE_P(Runs, FailureLocation, ::testing::ValuesIn(failureCases),
                         [](const auto& run) { return std::string(run.param.name); });

// A directory where the file belongs: saving the entered values fails there.
TEST_F(FailureLocation, AFolderInPlaceOfTheFileStopsTheSave) {
    ASSERT_EQ(::mkdir("Kyvadlo.Dat", 0755), 0);
    expectRunTimeError(answers({"n", "a", "0.01", "1", "0.05", "1"}), errc::accessDenied,
                       "saveParameters");
}

}  // namespace
}  // namespace kyvadlo
