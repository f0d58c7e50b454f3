/*
 * Writes text straight to the port and cuts the port's input into lines, given whole by readLine
 * or character by character by peek. Bytes gather in open_ until a line end moves them to lines_,
 * from which takeBufferedLine draws. lineOpen_ tracks whether the output stands in mid-line, so
 * endOpenLine adds a line end only then.
 */
#include "console/LineStream.h"

#include "console/Console.h"

namespace kyvadlo {

void LineStream::write(std::string_view text) {
    if (text.empty()) {
        return;
    }
    port_.write(text);
    lineOpen_ = text.back() != '\n';
}

void LineStream::endOpenLine() {
    if (lineOpen_) {
        write("\n");
    }
}

std::optional<unsigned char> LineStream::peek() {
    if (pos_ >= line_.size()) {
        // The line end that take() strips returns as CR LF, so even an empty answer leaves a
        // character to index below.
        line_ = readLine() + "\r\n";
        pos_ = 0;
    }
    return static_cast<unsigned char>(line_[pos_]);
}

std::string LineStream::readLine() {
    for (;;) {
        if (std::optional<std::string> line = takeBufferedLine()) {
            // Where the terminal does not show the typed line, the answer's
            // line end is missing from the output: the prompt's line ends here.
            if (!port_.echoesTypedLines()) {
                endOpenLine();
            } else {
                lineOpen_ = false;
            }
            return *line;
        }
        if (ended_) {
            endOpenLine();
            throw InputEnded{};
        }
        readMore();
    }
}

bool LineStream::takeReadyLine() {
    if (lines_.empty()) {
        const PortEvents e = port_.wait(0, true);
        serve_(e);
        if (e.inputReady && !ended_) {
            std::string bytes;
            ended_ = !port_.read(bytes);
            take(bytes);
        }
    }
    return !lines_.empty() && takeBufferedLine().has_value();
}

void LineStream::readMore() {
    const PortEvents e = port_.wait(-1, true);
    serve_(e);
    if (e.inputReady) {
        std::string bytes;
        ended_ = !port_.read(bytes);
        take(bytes);
    }
}

void LineStream::take(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\n') {
            // The CR may have come in an earlier read, so it is looked for in open_, not in
            // `bytes`.
            if (!open_.empty() && open_.back() == '\r') {
                open_.pop_back();
            }
            lines_.push_back(std::move(open_));
            open_.clear();
            openStarted_ = false;
            continue;
        }
        openStarted_ = true;
        // Excess bytes are dropped up to the line end, so they never become the next answer.
        if (open_.size() < longestLine) {
            open_ += c;
        }
    }
}

// A whole line, or at the end of the input the last one that has no line end.
std::optional<std::string> LineStream::takeBufferedLine() {
    // Input ending after "ab" gives the line "ab" once: take() resets openStarted_, so the next
    // call finds nothing.
    if (lines_.empty() && ended_ && openStarted_) {
        take("\n");
    }
    if (lines_.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace kyvadlo
