// Loads and bounds on the real program in a pseudo-terminal: a paste of a
// megabyte at a prompt, and a monkey typing random key sequences.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Keys.h"
#include "tests/support/PipedRun.h"
#include "tests/support/ProgramInPty.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/TypicalDialogue.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

using Clock = std::chrono::steady_clock;

const std::string dataFile = "Kyvadlo.Dat";
// The file before the run: the typical one.
const std::string& oldData = typicalParameterFile;
const std::string firstQuestion = programText(DialogueText::mathematicsQuestion);
constexpr std::size_t longestTypedLine = 126;

// ---- A paste of 1 MB

struct PasteRun {
    Ending ending;
    std::vector<std::string> rows;  // the prompt's row and the one below, after the paste
    std::optional<std::string> file;
};

// Enters the parameters with `ms` typed at its prompt, then `enter`, then a
// menu answer that ends the run.
PasteRun enterParameters(const std::string& ms, const std::string& enter = "\r") {
    Sandbox sandbox;
    ProgramInPty program(sandbox);
    PasteRun run{};
    EXPECT_TRUE(program.waitForText(firstQuestion));
    program.type("n\ra\r");
    EXPECT_TRUE(program.waitForText(programText(DialogueText::bulletMassPrompt)));
    program.type(ms);
    program.type(enter);
    // Still answering: the next prompt comes.
    EXPECT_TRUE(program.waitForText(programText(DialogueText::pendulumMassPrompt)));
    for (int n = 1; n < 25; ++n) {
        if (program.row(n).rfind(programText(DialogueText::bulletMassPrompt), 0) == 0) {
            run.rows = {program.row(n), program.row(n + 1)};
        }
    }
    program.type("1\r0.05\r1\r0\r");
    const auto ending = program.waitEnding();
    EXPECT_TRUE(ending) << program.screenDump();
    if (ending) {
        run.ending = *ending;
    }
    run.file = sandbox.readFile(dataFile);
    return run;
}

// The line is capped at 126 characters; the value is the first 64 of them
// (0.01 followed by zeros); memory stays as it is without the paste.
TEST(Paste, MegabyteAtAPromptIsCappedAndCostsNoMemory) {
    const PasteRun typed = enterParameters("0.01");
    const PasteRun pasted = enterParameters("0.01" + std::string((1 << 20) - 4, '0'));

    ASSERT_EQ(pasted.rows.size(), 2u);
    const std::string shown =
        pasted.rows[0].substr(programText(DialogueText::bulletMassPrompt).size()) + pasted.rows[1];
    EXPECT_EQ(shown, "0.01" + std::string(longestTypedLine - 4, '0'));
    EXPECT_EQ(pasted.ending.status, 0);
    EXPECT_EQ(pasted.file, typed.file);
    EXPECT_EQ(typed.ending.status, 0);

    // Peak resident memory, from wait4: a few MiB, and the same with and
    // without the paste (the sanitizers' own memory varies more).
    if (!sanitizedBuild()) {
        EXPECT_LT(pasted.ending.peakRssKiB, 8 * 1024);
    }
    const long allowanceKiB = sanitizedBuild() ? 16 * 1024 : 1024;
    EXPECT_LE(pasted.ending.peakRssKiB, typed.ending.peakRssKiB + allowanceKiB)
        << "with the paste " << pasted.ending.peakRssKiB << " KiB, without "
        << typed.ending.peakRssKiB << " KiB";
}

// ---- Stray control strings, pasted

// 10 MB of control strings that no answer opened, each cut by the next, the
// last by the Enter pasted with them: none holds the line back, and the
// value typed before them stands.
TEST(Paste, TenMegabytesOfStrayControlStringsHoldNoKeyBack) {
    const std::string strays = "\x1b]0;t\x1bP1$r\x1b_Ga\x1bXs\x1b^p";
    std::string paste = "0.01";
    while (paste.size() < (10u << 20)) {
        paste += strays;
    }
    paste += "\x1b]\r";
    const PasteRun typed = enterParameters("0.01");
    const PasteRun pasted = enterParameters(paste, "");

    ASSERT_EQ(pasted.rows.size(), 2u);
    EXPECT_EQ(pasted.rows[0], programText(DialogueText::bulletMassPrompt) + "0.01");
    EXPECT_EQ(pasted.ending.status, 0);
    EXPECT_EQ(pasted.file, typed.file);
    // The sanitizers hold freed memory back for a while, so that their peak
    // grows with the amount read.
    if (!sanitizedBuild()) {
        EXPECT_LE(pasted.ending.peakRssKiB, typed.ending.peakRssKiB + 1024);
    }
}

// ---- Absurd sizes

// A window may say it is 65535 x 65535: the console takes no more than its
// largest size of it, and the dialogue runs as in any window.
TEST(AbsurdSize, AWindowOf65535By65535ReachesTheFirstQuestionAndEnds) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    e2e::PtySession program(
        sandbox, e2e::Launch{.argv = {"/bin/sh", "-c", "stty cols 65535 rows 65535 && exec \"$0\"",
                                      programPath()}});
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type("n\rn\r3\r");
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 0);
    EXPECT_TRUE(program.modesRestored());
    if (!sanitizedBuild()) {
        EXPECT_LT(ending->peakRssKiB, 64 * 1024);
    }
}

// Running out of memory anyway (here: no allocation of 256 KiB or more, so
// the graph's framebuffer cannot be had) ends the run with run-time error
// 203, the terminal's modes restored. The sanitizers bring their own
// allocator, which a preloaded one cannot replace.
TEST(AbsurdSize, RunningOutOfMemoryEndsWith203AndTheTerminalRestored) {
    if (sanitizedBuild()) {
        GTEST_SKIP() << "the sanitizers' allocator cannot be replaced";
    }
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox, Start{.preload = KYVADLO_FAILING_MALLOC,
                                        .environment = {"KYVADLO_FAIL_ALLOCATIONS_FROM=262144"}});
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type(keysOf(stepsUpToTheGraph));
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 203);
    EXPECT_TRUE(program.screenHolds("Runtime error 203 at kyvadlo.")) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
}

// Under a small address-space limit (32 MiB, where the dialogue itself still
// runs) a command either gives all its results or ends with run-time error
// 203: never killed, never half-unwound. Long results are written as they
// are made, so a json table of 100000 rows fits where its text, which
// aligns its columns over all rows, does not.
TEST(AbsurdSize, UnderAMemoryLimitACommandEndsWithItsResultsOr203) {
    Sandbox sandbox;
    if (sanitizedBuild()) {
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    }
    const std::vector<std::string>& p = typicalOptions;
    std::string angles = "5";
    for (int i = 1; i < 60000; ++i) {
        angles += ";5";
    }
    struct Case {
        std::vector<std::string> args;
        std::string lastLine;  // of the results when they come
    };
    const Case cases[] = {
        {{"table", "--vs", "0:99999:1", "--format", "json"}, "}"},
        {{"table", "--vs", "0:99999:1"}, ""},
        {{"speed", "--angle", angles, "--format", "json"}, "}"},
        {{"speed", "--angle", angles, "--format", "csv"}, ""},
        {{"graph", "--vs", "300", "--png", "graph.png", "--scale", "10"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[c.args.size() - 1]);
        std::vector<std::string> argv{"/bin/sh", "-c", "ulimit -v 32768 && exec \"$0\" \"$@\"",
                                      programPath(), c.args[0]};
        argv.insert(argv.end(), p.begin(), p.end());
        argv.insert(argv.end(), c.args.begin() + 1, c.args.end());
        const e2e::PipedRun run = e2e::runPiped(sandbox.workDir(), argv, "");
        if (run.status == 203) {
            EXPECT_EQ(run.err, "kyvadlo: not enough memory (run-time error 203)\n");
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        if (!c.lastLine.empty()) {
            EXPECT_TRUE(run.out.ends_with("\n" + c.lastLine + "\n")) << "the results whole";
        }
    }
    // The one that must fit: 100000 rows of json, streamed.
    std::vector<std::string> argv{"/bin/sh", "-c", "ulimit -v 32768 && exec \"$0\" \"$@\"",
                                  programPath(), "table"};
    argv.insert(argv.end(), p.begin(), p.end());
    argv.insert(argv.end(), {"--vs", "0:99999:1", "--format", "json"});
    const e2e::PipedRun table = e2e::runPiped(sandbox.workDir(), argv, "");
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 100000 * 7 + 5);
}

// ---- The monkey

// Seeds 0 to 9999, dealt out to the shards; each shard stops when its time
// is up. KYVADLO_MONKEY_SECONDS sets the time; by default the shards share
// about 60 s of each core, so a small machine does not take minutes over
// them. KYVADLO_MONKEY_SEED runs one seed alone (in shard 0) to reproduce a
// failure.
constexpr unsigned seedCount = 10000;
constexpr unsigned shardCount = 8;

std::chrono::seconds monkeyTime() {
    const char* s = std::getenv("KYVADLO_MONKEY_SECONDS");
    if (s != nullptr) {
        return std::chrono::seconds(std::atoi(s));
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::chrono::seconds(std::clamp(60u * cores / shardCount, 15u, 60u));
}

std::optional<unsigned> singleSeed() {
    const char* s = std::getenv("KYVADLO_MONKEY_SEED");
    if (s == nullptr) {
        return std::nullopt;
    }
    return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
}

// Key sequences that lead somewhere in the dialogue, and some that do not.
const std::vector<std::string> pieces = {
    // answers to the a/n questions
    "a\r", "A\r", "n\r", "N\r", "\r", "ano\r", " a\r",
    // menu and sub-menu answers
    "1\r", "2\r", "3\r", "0\r", "257\r", "-254\r", "x\r", "1.5\r", "$2\r", "2147483648\r",
    // reals
    "300\r", "0.01\r", "56.61083\r", "90\r", "350\r", "-0.5\r", "0.83495\r", "1\r", "1e38\r",
    "1.8e38\r", "0\r", "1,5\r", ".\r", "-.5 kg\r", "1e-40\r",
    // page keys, also as the letters with the same codes
    pageDown, pageDown, pageUp, "Q", "I",
    // editing and other keys
    "\x08", "\x7f", "\x1b", "\x1b[A", "\x1bOP", "\x1b[1;5C", "\x1b[15~", "\x1b[H",
    // a terminal's reply, broken sequences, UTF-8 and its fragments
    "\x1b[12;40R", "\x1b[", "\x1b[1;", "\xc4\x8d", "\xc3", "\xe2\x82\xac", "\x1a", "\x04",
    // a line longer than the console takes
    std::string(130, '7') + "\r"};

struct MonkeyKeys {
    std::vector<std::string> presses;

    std::string shown() const {
        std::string out;
        for (const std::string& p : presses) {
            out += escapedBytes(p) + ' ';
        }
        return out;
    }
};

// Random presses: mostly pieces, some single bytes, now and then a Ctrl-C.
void addRandomPresses(std::mt19937& random, MonkeyKeys& keys, std::uint_fast32_t count) {
    for (std::uint_fast32_t i = 0; i < count; ++i) {
        const auto kind = random() % 100;
        if (kind < 85) {
            keys.presses.push_back(pieces[random() % pieces.size()]);
        } else if (kind < 98) {
            // Any byte but Ctrl-C, which comes on its own below, and Ctrl-S
            // and Ctrl-\: once the program has given the terminal back they
            // stop its output or quit it, and a key typed at the moment the
            // run ends may come just after that.
            char b = static_cast<char>(random() % 256);
            if (b == '\x03' || b == '\x13' || b == '\x1c') {
                b = 'c';
            }
            keys.presses.emplace_back(1, b);
        } else {
            keys.presses.emplace_back(ctrlC);
        }
    }
}

// One step of the dialogue: one of the fitting answers, or now and then
// something random in its place or after it.
void addStep(std::mt19937& random, MonkeyKeys& keys, const std::vector<std::string>& fitting) {
    const auto chance = random() % 10;
    if (chance < 8) {
        keys.presses.push_back(fitting[random() % fitting.size()]);
    } else {
        addRandomPresses(random, keys, 1);
    }
    if (chance == 9) {
        addRandomPresses(random, keys, 1 + random() % 3);
    }
}

// The same seed gives the same keys everywhere: the engine's output is fixed
// by the standard, and no library distribution is used. Even seeds follow
// the dialogue's shape, so that they reach the computations and the waits
// at their ends; odd seeds are random throughout.
MonkeyKeys keysFor(unsigned seed) {
    std::mt19937 random(seed);
    MonkeyKeys keys;
    if (seed % 2 != 0) {
        addRandomPresses(random, keys, 1 + random() % 40);
        return keys;
    }
    addStep(random, keys, {"n\r", "a\r"});
    if (keys.presses.back() == "a\r") {
        for (int page = 0; page < 4; ++page) {
            addStep(random, keys, {pageDown, "Q", pageUp + pageDown});
        }
    }
    addStep(random, keys, {"n\r", "a\r"});
    if (keys.presses.back() == "a\r") {
        for (int value = 0; value < 4; ++value) {
            addStep(random, keys, {"0.01\r", "1\r", "0.05\r", "2\r", "0\r", "-1\r", "1e30\r"});
        }
    }
    addStep(random, keys, {"1\r", "2\r", "3\r"});
    if (keys.presses.back() == "1\r") {
        addStep(random, keys, {"300\r", "1\r", "0\r", "-50\r", "1e6\r", "1e30\r"});
        addStep(random, keys, {"1\r", "2\r", "257\r"});
    } else if (keys.presses.back() == "2\r") {
        addStep(random, keys, {"1\r", "2\r", "3\r", "4\r"});
        addStep(random, keys, {"56.61083\r", "90\r", "350\r", "0.5\r", "1\r", "-0.5\r", "2\r"});
    }
    addStep(random, keys, {"x", "\r", " "});
    return keys;
}

// One run: a fresh folder with a parameter file, the keys, and then the
// end, or a SIGTERM when the program waits for more.
// The status is tallied in `endings`, with 128 + SIGTERM for a run that
// still waited for keys.
void monkeyRun(unsigned seed, std::map<int, unsigned>& endings) {
    const MonkeyKeys keys = keysFor(seed);
    SCOPED_TRACE("KYVADLO_MONKEY_SEED=" + std::to_string(seed) + " keys: " + keys.shown());
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox);
    ASSERT_TRUE(program.waitForText(firstQuestion));
    for (const std::string& press : keys.presses) {
        if (program.terminalGivenBack()) {
            break;  // the run is over; the rest would go to whatever reads next
        }
        program.type(press);
    }
    program.settle(100ms);
    auto ending = program.waitEnding(100ms);
    bool terminated = false;
    if (!ending) {
        program.signal(SIGTERM);
        terminated = true;
        ending = program.waitEnding();
    }
    ASSERT_TRUE(ending) << "the program did not end after SIGTERM\n"
                        << program.processState() << program.screenDump();
    ++endings[ending->status];
    if (terminated) {
        EXPECT_TRUE(ending->status == 128 + SIGTERM || isProgramStatus(ending->status))
            << "status " << ending->status << "\n"
            << program.screenDump();
    } else {
        EXPECT_TRUE(isProgramStatus(ending->status)) << "status " << ending->status << "\n"
                                                     << program.screenDump();
    }
    EXPECT_TRUE(program.modesRestored())
        << "status " << ending->status << (terminated ? " after SIGTERM" : "") << "\n"
        << program.screenDump();
    // The old file, or one the program saved whole; nothing else.
    const auto file = sandbox.readFile(dataFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 76u);
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

class Monkey : public testing::TestWithParam<unsigned> {};

TEST_P(Monkey, RandomKeysEndWellAndRestoreTheTerminal) {
    const unsigned shard = GetParam();
    if (const auto seed = singleSeed()) {
        if (shard == 0) {
            std::map<int, unsigned> endings;
            monkeyRun(*seed, endings);
        }
        return;
    }
    const auto deadline = Clock::now() + monkeyTime();
    unsigned runs = 0;
    std::map<int, unsigned> endings;
    for (unsigned seed = shard; seed < seedCount && Clock::now() < deadline; seed += shardCount) {
        monkeyRun(seed, endings);
        ++runs;
        if (HasFailure()) {
            break;  // one failure, with its seed, is enough to go on
        }
    }
    RecordProperty("runs", static_cast<int>(runs));
    std::string tally;
    for (const auto& [status, count] : endings) {
        tally += " " + std::to_string(count) + " x " + std::to_string(status) + ";";
    }
    std::printf("shard %u: %u runs, statuses:%s\n", shard, runs, tally.c_str());
}

INSTANTIATE_TEST_SUITE_P(Shards, Monkey, testing::Range(0u, shardCount));

}  // namespace
}  // namespace kyvadlo::reliability
