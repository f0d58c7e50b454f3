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
    const PortEvents e = port_.wait(0, true);
    serve_(e);
    if (e.inputReady && !ended_ && !port_.read(buffered_)) {
        ended_ = true;
    }
    return buffered_.find('\n') != std::string::npos && takeBufferedLine().has_value();
}

void LineStream::readMore() {
    const PortEvents e = port_.wait(-1, true);
    serve_(e);
    if (e.inputReady && !port_.read(buffered_)) {
        ended_ = true;
    }
}

// A whole line, or at the end of the input the last one that has no line end.
std::optional<std::string> LineStream::takeBufferedLine() {
    const std::size_t end = buffered_.find('\n');
    if (end == std::string::npos && !(ended_ && !buffered_.empty())) {
        return std::nullopt;
    }
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end == std::string::npos ? end : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace kyvadlo
