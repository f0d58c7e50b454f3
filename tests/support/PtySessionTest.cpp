// The harness itself, run against small shell scripts: what it reads back
// must be what a terminal shows.

#include "tests/support/PtySession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace kyvadlo::e2e {
namespace {

// The script is one argument to sh -c, so it needs no file in the sandbox. The other Launch fields
// keep their defaults, so standard output stays on the terminal.
Launch shell(const std::string& script) {
    return Launch{{"/bin/sh", "-c", script}};
}

TEST(PtySessionTest, ReadsRowsAndCursorOfAnEightyByTwentyFiveScreen) {
    Sandbox box;
    // stty size shows the window the program sees; \033[K erases cells, which
    // must read as blanks; the 80 x's fill row 2 exactly.
    PtySession s(
        box,
        shell("stty size; printf 'abcdef\\r\\033[3C\\033[K\\033[2Cz\\n'; printf '%080d' 0 | tr 0 x;"
              " printf '\\r\\nend'; read _"));
    // The closing read keeps the script alive, so the screen is at rest while it is checked. After
    // 80 characters the wrap is still pending, so the \r\n moves down one row only, to row 4.
    ASSERT_TRUE(s.waitForRow(4, "end"));
    EXPECT_EQ(s.row(1), "25 80");
    // \033[3C goes from column 1 to 4, \033[K erases "def" there, and \033[2C goes on to column 6
    // for the z.
    EXPECT_EQ(s.row(2), "abc  z");
    EXPECT_EQ(s.row(3), std::string(80, 'x'));
    EXPECT_EQ(s.row(5), "");
    EXPECT_EQ(s.cursor(), (Cursor{4, 4}));
}

TEST(PtySessionTest, TypedKeysReachTheProgramAndItsEndGivesTheStatus) {
    Sandbox box;
    PtySession s(box, shell("printf 'name?'; read n; printf 'got %s\\n' \"$n\"; exit 7"));
    ASSERT_TRUE(s.waitForRow(1, "name?"));
    // The terminal turns the carriage return into the newline that ends the script's read, and its
    // echo puts the name behind the prompt on row 1.
    s.type("kyvadlo\r");
    EXPECT_EQ(s.waitExit(), 7);
    EXPECT_EQ(s.row(1), "name?kyvadlo");
    EXPECT_EQ(s.row(2), "got kyvadlo");
    EXPECT_TRUE(s.modesRestored());
}

TEST(PtySessionTest, ScrollsLikeATerminal) {
    Sandbox box;
    PtySession s(box, shell("i=1; while [ $i -le 30 ]; do echo line$i; i=$((i+1)); done"));
    EXPECT_EQ(s.waitExit(), 0);
    // The newline after line30 moves the cursor to a 31st line, so 6 of them have scrolled off the
    // 25 rows: line7 is on top and row 25 is empty.
    EXPECT_EQ(s.row(1), "line7");
    EXPECT_EQ(s.row(24), "line30");
    EXPECT_EQ(s.cursor(), (Cursor{25, 1}));
}

TEST(PtySessionTest, RunsInTheSandboxWithTheDecidedEnvironment) {
    Sandbox box;
    box.writeFile("Kyvadlo.Dat", "abc\r\n");
    PtySession s(box,
                 shell("cat Kyvadlo.Dat; echo \"$TERM/${DISPLAY-none}/${WAYLAND_DISPLAY-none}\""));
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_EQ(s.row(1), "abc");
    EXPECT_EQ(s.row(2), "xterm-256color/none/none");
}

TEST(PtySessionTest, RedirectsStandardOutputButKeepsTheTerminal) {
    Sandbox box;
    // /dev/tty opens only if the pseudo-terminal is the program's controlling terminal, whatever
    // standard output is.
    PtySession s(box, Launch{{"/bin/sh", "-c", "echo to-file; echo to-screen >/dev/tty"},
                             /*stdoutToFile=*/true});
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_EQ(s.row(1), "to-screen");
    EXPECT_EQ(box.standardOutput(), "to-file\n");
}

TEST(PtySessionTest, RunsAsNobodyWhoOwnsTheFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root becomes nobody";
    }
    Sandbox box;
    box.writeFile("f", "x");
    // The && shows the file only if the append worked, which needs write permission as the new
    // user. The "x" has no newline, so both letters share a row.
    PtySession s(box, Launch{{"/bin/sh", "-c", "id -u; echo y >>f && cat f >/dev/tty"},
                             /*stdoutToFile=*/false,
                             /*unprivileged=*/true});
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_EQ(s.row(1), "65534");
    EXPECT_EQ(s.row(2), "xy");
}

TEST(PtySessionTest, NoticesModesLeftChangedAndTheAlternateScreen) {
    Sandbox box;
    // The script neither restores the modes nor leaves the alternate screen, so both are still to
    // be seen after its end.
    PtySession s(box, shell("stty -echo -icanon; printf '\\033[?1049hon alt'"));
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_FALSE(s.modesRestored());
    EXPECT_TRUE(s.altScreenUsed());
    EXPECT_EQ(s.row(1), "on alt");
}

TEST(PtySessionTest, ASignalShowsAsANegativeStatus) {
    Sandbox box;
    PtySession s(box, shell("kill -TERM $$"));
    // SIGTERM is 15; an exit code would be positive.
    EXPECT_EQ(s.waitExit(), -15);
}

TEST(PtySessionTest, KnowsAProgramThatIsStillWaiting) {
    Sandbox box;
    PtySession s(box, shell("printf wait; read _"));
    ASSERT_TRUE(s.waitForRow(1, "wait"));
    // Running out of time here must leave the program alive, since the key typed next has to reach
    // it.
    EXPECT_FALSE(s.endsWithin(std::chrono::milliseconds(200)));
    s.type("\r");
    EXPECT_TRUE(s.endsWithin(defaultTimeout));
}

}  // namespace
}  // namespace kyvadlo::e2e
