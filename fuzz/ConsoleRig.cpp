#include "fuzz/ConsoleRig.h"

#include "console/Screen.h"

namespace kyvadlo::fuzz {

namespace {

int sizeFrom(FuzzInput& input, int largest) {
    return static_cast<int>(input.below(static_cast<unsigned>(largest) + 1));
}

}  // namespace

ConsoleRig::ConsoleRig(FuzzInput& input) : terminal_(sizeFrom(input, 140), sizeFrom(input, 60)) {}

Console& ConsoleRig::console() {
    if (!console_) {
        console_ = std::make_unique<Console>(terminal_);
        shown_ = std::make_unique<TerminalCheck>(console_->screen().columns(),
                                                 console_->screen().rows());
    }
    return *console_;
}

void ConsoleRig::paintAndCheck() {
    console().paint();
    check(/*always=*/false);
}

// A paint that sent nothing claims that the terminal already shows the
// model; the next paint that sends something, or the final check, tests it.
void ConsoleRig::check(bool always) {
    console();
    const std::string& out = terminal_.output();
    if (out.size() == fed_ && !always) {
        return;
    }
    shown_->feed(std::string_view(out).substr(fed_));
    fed_ = out.size();
    shown_->expectShows(console_->screen());
}

void ConsoleRig::checkBytes() {
    console();
    const std::string& out = terminal_.output();
    shown_->feed(std::string_view(out).substr(fed_));
    fed_ = out.size();
}

}  // namespace kyvadlo::fuzz
