#pragma once

// The translations as the build compiles them from po/*.po: for each
// language, its messages, each with the name of its text, the original's
// text it translates, and the translation as it is and in plain letters.

#include <span>
#include <string_view>

namespace kyvadlo {

struct TranslatedMessage {
    std::string_view name;       // msgctxt: the name of the text
    std::string_view source;     // msgid: the original's text when it was translated
    std::string_view text;       // msgstr, UTF-8
    std::string_view plainText;  // msgstr without diacritics
};

struct Translation {
    std::string_view code;  // "cs", "en": the PO file's name
    std::span<const TranslatedMessage> messages;
};

// The languages in the build's order; Edition::translation n is the n-th.
// For the check of the translations: the program itself looks its texts up
// in tables made from these by the compiler.
std::span<const Translation> translations();

}  // namespace kyvadlo
