// Writes the template of the translations (po/kyvadlo.pot) from the
// program's own texts: every text by its name, the original's text as the
// msgid (the commands' and the pictures' English, which the original
// lacks), and for the translator the room it has on the screen.
//   kyvadlo_po_template > po/kyvadlo.pot; msgmerge --update po/cs.po po/kyvadlo.pot
#include <iostream>
#include <string>
#include <string_view>

#include "texts/Translations.h"

namespace {

// A PO string: quoted, with its line ends as \n and a line of the file for
// each line of a text that has more than one.
std::string quoted(std::string_view text) {
    std::string out;
    const bool manyLines = text.find('\n') != std::string_view::npos;
    if (manyLines) {
        out += "\"\"\n";
    }
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n\"\n\"";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace

int main() {
    std::cout << "# The texts of kyvadlo, for translators. The msgid is the dialogue's original\n"
                 "# text, or the English of a command's or a picture's text; keep a/n, the\n"
                 "# numbers, the formulas and the placeholders ({code}, {where}, {}), and stay\n"
                 "# within the columns each text has.\n"
                 "msgid \"\"\n"
                 "msgstr \"\"\n"
                 "\"Project-Id-Version: kyvadlo\\n\"\n"
                 "\"MIME-Version: 1.0\\n\"\n"
                 "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const kyvadlo::TranslatableText& t : kyvadlo::translatableTexts()) {
        switch (t.place) {
            case kyvadlo::TextPlace::screen:
                std::cout << "\n#. at most " << t.room << " columns a line";
                if (t.lines > 1) {
                    std::cout << ", " << t.lines << " lines, the last the footer";
                }
                break;
            case kyvadlo::TextPlace::commandLine:
                std::cout << "\n#. a text of the command line";
                if (t.source.find("{}") != std::string::npos) {
                    std::cout << "; each {} is a word said with it, in order";
                }
                if (t.lines > 1) {
                    std::cout << "; " << t.lines << " lines";
                }
                break;
            case kyvadlo::TextPlace::picture:
                std::cout << "\n#. a label of a report picture, which may hold symbols (°, ±)";
                break;
        }
        std::cout << "\nmsgctxt " << quoted(t.name) << "\nmsgid " << quoted(t.source)
                  << "\nmsgstr \"\"\n";
    }
    return 0;
}
