#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/Endings.h"
#include "console/TerminalReplies.h"
#include "text/CharSource.h"

namespace kyvadlo {

class Screen;
class TerminalPort;

// How the console shows the dialogue.
enum class ConsoleMode {
    screen,  // a screen model painted onto the terminal; keys read raw
    lines,   // a stream of lines with no control sequence; each answer a whole line
};

// The text console of the dialogue: a screen model with the program's own
// writing rules, painted onto a terminal, and the keyboard with its line
// typing. Every other part writes and reads only through these operations.
//
// In lines mode the same operations make a stream of lines for screen
// readers and scripts: a cleared screen is an empty line, text goes out as it
// is written, an answer is one line of the input, and a wait for a key reads
// one line when the input is a terminal and none otherwise.
class Console {
public:
    // Takes the screen size from the port at start-up and keeps it.
    explicit Console(TerminalPort& port, ConsoleMode mode = ConsoleMode::screen);

    bool streamsLines() const;
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Blanks everywhere, cursor to column 1, line 1.
    void clearScreen();
    // The text at the cursor, no line end.
    void writePrompt(std::string_view text);
    // The text, then CR LF.
    void writeLine(std::string_view text = {});

    // Waits for a key and gives its 8-bit code; a key without a character
    // gives 0 and its scan code on the next call (Page Up 73, Page Down 81).
    unsigned char getKeyCode();
    // Whether a key (or a pending scan code) is waiting; takes nothing. In
    // lines mode: whether a line was typed at the terminal, which it takes.
    bool isKeyWaiting();
    // Returns after about `ms` milliseconds; 0 returns at once.
    void pauseMs(std::uint16_t ms);
    // Pauses 50 ms, then tests for a key, until one waits. Leaves it queued.
    void waitForKey();

    // Typed lines, as the number readers take them: the characters of a
    // line the user typed (with echo) followed by CR LF.
    CharSource& input();

    // Sends `query` in one write and reads what the terminal answers, for at
    // most `timeoutMs`, and once more only when an answer is still arriving
    // then (more than a lone ESC is held). Every complete control sequence or
    // string that `sort` calls part of the answer is kept, up to the last
    // part; every other byte was typed and joins the keys, in order. A Ctrl-C
    // breaks as at getKeyCode. Parts that come later are swallowed as unknown
    // sequences, never taken as keys; until the last part has come, the
    // break and close() wait for it up to `timeoutMs` more, so that it never
    // reaches the shell after the end.
    TerminalAnswer queryTerminal(std::string_view query, const ReplySorter& sort, int timeoutMs);

    // Brings the terminal up to date with the screen model now.
    void paint();
    // Forgets what the terminal shows, so that the next paint clears it and
    // draws the whole picture: for a caller that drew on the terminal itself.
    void repaintAll();
    // The end of the run: an owed answer swallowed (see queryTerminal), the
    // final paint, the last check of the break flag.
    // The terminal's modes are restored by the port's owner afterwards.
    void close();

    const Screen& screen() const;
    TerminalPort& port();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kyvadlo
