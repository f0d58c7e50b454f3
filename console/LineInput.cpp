/*
 * Builds the next line of the source from single keys, echoing each accepted change so that the
 * screen matches the stored text.
 */
#include "console/LineInput.h"

#include "console/Screen.h"

namespace kyvadlo {

namespace {

constexpr unsigned char enterCode = 13;
constexpr unsigned char backspaceCode = 8;
constexpr unsigned char firstCharacterCode = 32;

}  // namespace

void LineInput::typeLine() {
    std::string typed;
    for (;;) {
        const unsigned char code = nextKeyCode_();
        if (code == 0) {
            // Uses up the scan code; otherwise Page Up's 73 would be typed as an I.
            nextKeyCode_();
        } else if (code == enterCode) {
            echo_.write("\r\n");
            break;
        } else if (code == backspaceCode) {
            if (!typed.empty()) {
                typed.pop_back();
                echo_.write("\b \b");
            }
        } else if (code >= firstCharacterCode && typed.size() < longestLine) {
            typed += static_cast<char>(code);
            echo_.write(code);
        }
    }
    // Even an empty line holds CR LF, so the loop in peek ends.
    line_ = typed + "\r\n";
    pos_ = 0;
}

}  // namespace kyvadlo
