// Prints the dialogue's text of the given name (as texts/ names it), so that
// bench/run waits for the program's own prompts:  dialoguetext graphQuestion
#include <cstdio>
#include <string_view>

#include "texts/DialogueTexts.h"

int main(int argc, char** argv) {
    using namespace kyvadlo;
    if (argc != 2) {
        std::fputs("usage: dialoguetext NAME\n", stderr);
        return 2;
    }
    for (std::size_t i = 0; i < dialogueTextCount; ++i) {
        const auto key = static_cast<DialogueText>(i);
        if (dialogueTextName(key) == argv[1]) {
            const std::string_view text = dialogueText(Edition::original, key);
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
    }
    std::fprintf(stderr, "dialoguetext: no text is named %s\n", argv[1]);
    return 1;
}
