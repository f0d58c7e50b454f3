// Writes the template of the translations (po/kyvadlo.pot) from the
// program's own texts: every text by its name, the original's text as the
// msgid, and for the translator the room it has on the screen.
//   kyvadlo_po_template > po/kyvadlo.pot; msgmerge --update po/cs.po po/kyvadlo.pot
#include <iostream>
#include <string>
#include <string_view>

#include "texts/DialogueTexts.h"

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
    std::cout << "# The texts of kyvadlo's dialogue, for translators. The msgid is the original's\n"
                 "# text; keep a/n, the numbers, the formulas and the placeholders {code} and\n"
                 "# {where}, and stay within the columns each text has.\n"
                 "msgid \"\"\n"
                 "msgstr \"\"\n"
                 "\"Project-Id-Version: kyvadlo\\n\"\n"
                 "\"MIME-Version: 1.0\\n\"\n"
                 "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const kyvadlo::TranslatableText& t : kyvadlo::translatableTexts()) {
        std::cout << "\n#. at most " << t.room << " columns a line";
        if (t.lines > 1) {
            std::cout << ", " << t.lines << " lines, the last the footer";
        }
        std::cout << "\nmsgctxt " << quoted(t.name) << "\nmsgid " << quoted(t.source)
                  << "\nmsgstr \"\"\n";
    }
    return 0;
}
