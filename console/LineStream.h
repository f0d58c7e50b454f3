#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/LineInput.h"
#include "console/TerminalPort.h"
#include "text/CharSource.h"

namespace kyvadlo {

// The console's output and input as a stream of lines: text goes to the
// port as it is written, with no control sequence, and each answer is one
// whole line of the input. As a character source it gives the characters of
// the next line, then CR LF, as the number readers take typed lines.
class LineStream : public CharSource {
public:
    // `serve` takes in what a wait found; it throws for the ways out (a
    // signal, a break, a lost output).
    LineStream(TerminalPort& port, std::function<void(const PortEvents&)> serve)
        : port_(port), serve_(std::move(serve)) {}

    void write(std::string_view text);
    // A line end, when the last text written left its line open.
    void endOpenLine();

    std::optional<unsigned char> peek() override;
    void take() override { ++pos_; }

    // The next whole line without its line end. Throws InputEnded at the end
    // of the input.
    std::string readLine();
    // Takes a whole line when one is there already; never waits.
    bool takeReadyLine();

    // The most characters a line keeps, as many as a typed line holds on
    // the screen; the rest of a longer line is read and thrown away, so a
    // line of any length takes constant memory and linear time.
    static constexpr std::size_t longestLine = LineInput::longestLine;

private:
    void readMore();
    // Sorts the bytes read into whole lines and the open one.
    void take(std::string_view bytes);
    std::optional<std::string> takeBufferedLine();

    TerminalPort& port_;
    std::function<void(const PortEvents&)> serve_;
    std::deque<std::string> lines_;  // whole lines read, not yet given out
    std::string open_;               // the kept part of the line still being read
    bool openStarted_ = false;       // a byte of that line has come, kept or not
    bool ended_ = false;             // the input has no more
    bool lineOpen_ = false;
    std::string line_;  // the line the character source gives out
    std::size_t pos_ = 0;
};

}  // namespace kyvadlo
