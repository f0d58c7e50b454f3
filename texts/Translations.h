#pragma once

// The translations as the build compiles them from po/*.po: for each
// language, its messages, each with the name of its text, the text it
// translates, and the translation as it is and in plain letters. And every
// text of the program that a translation holds, for the check of the
// translations and the template that translators start from.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo {

struct TranslatedMessage {
    std::string_view name;       // msgctxt: the name of the text
    std::string_view source;     // msgid: the text it translates, as it was then
    std::string_view text;       // msgstr, UTF-8
    std::string_view plainText;  // msgstr without diacritics
};

struct Translation {
    std::string_view code;  // "cs", "en": the PO file's name
    std::span<const TranslatedMessage> messages;
};

// The languages in the build's order, each with every message of its PO
// file; Edition::translation n is the n-th. For the check of the
// translations: the program itself looks its texts up in tables that the
// compiler makes from these.
std::span<const Translation> translations();

// Where a text is shown, which says what a translation of it may hold.
enum class TextPlace {
    // The dialogue's screen (and the labels of the commands' text results):
    // each line within its room, plain letters ASCII.
    screen,
    // The commands' help and messages, which the terminal wraps: plain
    // letters ASCII, no room.
    commandLine,
    // The report pictures, drawn with a font of their own: symbols such as
    // °, ± and − kept in plain letters too, no room.
    picture,
};

struct TranslatableText {
    std::string name;    // the PO file's msgctxt
    std::string source;  // its msgid: the original's text, a page's lines joined by '\n'
                         // (the texts that the original lacks: their English)
    int room;            // the columns each of its lines may take on the screen; 0: no room
    int lines;           // the lines it has: a page's own count, else those of its source
    TextPlace place = TextPlace::screen;
};

// Every text that a translation holds: the dialogue's, then the commands',
// then the pictures'.
std::vector<TranslatableText> translatableTexts();

}  // namespace kyvadlo
