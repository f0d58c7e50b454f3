/*
 * Finds the dialogue's words, result labels, help lines and derivation pages in the edition asked
 * for, and falls back to a source text when a translation lacks one. The source texts stand in
 * arrays, and the compiler turns the translations' messages into tables of offsets into one pool
 * of characters for each language. An Edition picks a language and its normal or plain-letter
 * table; a lookup then reads the entry at the text's index. The names in the source arrays tie the
 * two sides together: tableOf matches the messages by them, and translatableDialogueTexts hands
 * them out with the room each text has.
 */
#include "texts/DialogueTexts.h"

#include <array>
#include <cstdint>

#include "texts/CompiledTranslations.h"
#include "texts/OriginalPages.h"
#include "texts/ResultTexts.h"
#include "texts/Translations.h"

namespace kyvadlo {

namespace {

// A text of the dialogue with its two identities: the key, by which the program asks for it, and
// the name, by which tableOf finds its translation. Changing a name here without changing it in
// the translations makes every edition show the original's text for it.
struct Entry {
    DialogueText key;
    std::string_view name;
    std::string_view text;
    int room;  // the columns a translation may take where the text stands
};

// The original's texts, character for character: spellings, blanks and the
// a/n that the answers still mean.
// clang-format off
constexpr Entry original[] = {
    {DialogueText::mathematicsQuestion,    "mathematicsQuestion",    "Matematicky aparat a/n...", 60},
    {DialogueText::parametersQuestion,     "parametersQuestion",     "Zadat parametry a/n...", 60},
    {DialogueText::bulletMassPrompt,       "bulletMassPrompt",       "Hmotnost strely ms:", 50},
    {DialogueText::pendulumMassPrompt,     "pendulumMassPrompt",     "Hmotnost kyvadla mk:", 50},
    {DialogueText::radiusPrompt,           "radiusPrompt",           "Polomer Koule r:", 50},
    {DialogueText::cordLengthPrompt,       "cordLengthPrompt",       "Delku zavesu l:", 50},
    {DialogueText::menuTitle,              "menuTitle",              "Co pocitat :", 79},
    {DialogueText::menuDeflection,         "menuDeflection",         "              1) vychylku kyvadla", 79},
    {DialogueText::menuBulletSpeed,        "menuBulletSpeed",        "              2) rychlost strely", 79},
    {DialogueText::bulletSpeedPrompt,      "bulletSpeedPrompt",      "Rychlst strely vs:", 50},
    {DialogueText::withoutDragHeading,     "withoutDragHeading",     "Bez odporu vzduchu:", 79},
    {DialogueText::withDragHeading,        "withDragHeading",        "S odporem vzduchu:", 79},
    {DialogueText::xResult,                "xResult",                "Souradnice x=", 50},
    {DialogueText::yResult,                "yResult",                "Souradnice y=", 50},
    {DialogueText::angleResult,            "angleResult",            "Vychylka f=", 50},
    {DialogueText::k1Result,               "k1Result",               "k1=", 50},
    {DialogueText::k2Result,               "k2Result",               "k2=", 50},
    {DialogueText::k3Result,               "k3Result",               "k3=", 50},
    {DialogueText::bResult,                "bResult",                "b=", 50},
    {DialogueText::balanceEquation,        "balanceEquation",        "k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)", 79},
    {DialogueText::graphQuestion,          "graphQuestion",          "Zobrazit graf-1", 60},
    {DialogueText::speedMenuTitle,         "speedMenuTitle",         "Zadat:", 79},
    {DialogueText::speedMenuAngle,         "speedMenuAngle",         "      1) Vychylku-uhel", 79},
    {DialogueText::speedMenuX,             "speedMenuX",             "      2) Souradnici x", 79},
    {DialogueText::speedMenuY,             "speedMenuY",             "      3) Souradnici y", 79},
    {DialogueText::anglePrompt,            "anglePrompt",            "Vychylka f:", 50},
    {DialogueText::xPrompt,                "xPrompt",                "Souradnice x:", 50},
    {DialogueText::yPrompt,                "yPrompt",                "Souradnice y:", 50},
    {DialogueText::speedWithoutDragResult, "speedWithoutDragResult", "Rychlost bez odporu vs=", 50},
    {DialogueText::speedWithDragResult,    "speedWithDragResult",    "Rychlost s odporem vs=", 50},
    {DialogueText::runTimeError,           "runTimeError",           "Runtime error {code} at {where}.", 50},
    {DialogueText::graphicsNotInitialized, "graphicsNotInitialized", "BGI Error: Graphics not initialized (use InitGraph)", 79},
    {DialogueText::inputEnded,             "inputEnded",             "kyvadlo: the input ended before the dialogue did", 79},
};
// clang-format on

// Each entry sits at its key's index, so a lookup is one step.
constexpr bool inKeyOrder(std::span<const Entry> entries) {
    // Compared first, so that a missing or surplus entry fails the check even when the entries
    // that are there stand in order.
    if (entries.size() != dialogueTextCount) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry 0 must carry the key with value 0, entry 1 the key with value 1, and so on. Two
        // swapped lines would otherwise give each question the other's text, with nothing at run
        // time to notice it.
        if (static_cast<std::size_t>(entries[i].key) != i) {
            return false;
        }
    }
    return true;
}
// A new DialogueText has to get its entry at the matching place in the array, or the build stops
// here.
static_assert(inKeyOrder(original), "one entry for every text, in the order of DialogueText");

// The labels of the commands' text results beside the dialogue's own.
struct ResultEntry {
    // Must equal the entry's index, as resultText reads the array by it without a search.
    ResultText key;
    // The "result." in front keeps these names apart from the dialogue's own, since tableOf
    // compares each message with the names of all the arrays.
    std::string_view name;
    std::string_view text;
    // The columns for the label: 16 where it heads or fills a column of the table, 60 or 65 where
    // it stands on a line of its own.
    int room;
};
// clang-format off
constexpr ResultEntry results[] = {
    {ResultText::energyOfBullet,         "result.energyOfBullet",         "Energie strely E=", 60},
    {ResultText::energyAfterImpact,      "result.energyAfterImpact",      "Energie po srazce E=", 60},
    {ResultText::keptFraction,           "result.keptFraction",           "Zachovany podil energie=", 60},
    {ResultText::energyAtTopWithoutDrag, "result.energyAtTopWithoutDrag", "Energie ve vychylce bez odporu E=", 60},
    {ResultText::energyAtTopWithDrag,    "result.energyAtTopWithDrag",    "Energie ve vychylce s odporem E=", 60},
    {ResultText::energyLostToDrag,       "result.energyLostToDrag",       "Energie ztracena odporem vzduchu E=", 60},
    {ResultText::meanSpeed,              "result.meanSpeed",              "Prumer vs=", 60},
    {ResultText::typeA,                  "result.typeA",                  "Nejistota typu A uA=", 60},
    {ResultText::typeB,                  "result.typeB",                  "Nejistota typu B uB=", 60},
    {ResultText::share,                  "result.share",                  "  podil {name}=", 60},
    {ResultText::combined,               "result.combined",               "Kombinovana nejistota uC=", 60},
    {ResultText::relativeUncertainty,    "result.relativeUncertainty",    "Relativni nejistota ur= {value} %", 60},
    {ResultText::noLargestDeflection,    "result.noLargestDeflection",    "Bez nejvetsi vychylky do {t} s", 60},
    {ResultText::overTheTopAt,           "result.overTheTopAt",           "Pres vrchol v case t=", 60},
    {ResultText::largestDeflection,      "result.largestDeflection",      "Nejvetsi vychylka f=", 60},
    {ResultText::atTime,                 "result.atTime",                 "V case t=", 60},
    {ResultText::balanceRoot,            "result.balanceRoot",            "Koren rovnice k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f): f=", 65},
    {ResultText::difference,             "result.difference",             "Rozdil (rad)=", 60},
    {ResultText::tableSpeed,             "result.tableSpeed",             "Rychlost vs", 16},
    {ResultText::tableWithoutDrag,       "result.tableWithoutDrag",       "Bez odporu f", 16},
    {ResultText::tableWithDrag,          "result.tableWithDrag",          "S odporem f", 16},
    {ResultText::tableCorrection,        "result.tableCorrection",        "Oprava %", 16},
    {ResultText::tableOverTheTop,        "result.tableOverTheTop",        "pres vrchol", 16},
    {ResultText::fitSpeed,               "result.fitSpeed",               "Rychlost strely vs=", 60},
    {ResultText::fitUncertainty,         "result.fitUncertainty",         "Standardni nejistota u(vs)=", 60},
    {ResultText::fitShareOfFit,          "result.fitShareOfFit",          "  z prolozeni u=", 60},
    {ResultText::fitShareOfParameters,   "result.fitShareOfParameters",   "  z parametru u=", 60},
    {ResultText::fitAngularSpeed,        "result.fitAngularSpeed",        "Uhlova rychlost po narazu vu0=", 60},
    {ResultText::fitImpactTime,          "result.fitImpactTime",          "Cas narazu t0=", 60},
    {ResultText::fitModelDrag,           "result.fitModelDrag",           "Koeficient odporu modelu b=", 60},
    {ResultText::fitFittedDrag,          "result.fitFittedDrag",          "Koeficient odporu z prolozeni b=", 60},
    {ResultText::fitDragUncertainty,     "result.fitDragUncertainty",     "Nejistota b u(b)=", 60},
    {ResultText::fitResidualRms,         "result.fitResidualRms",         "RMS odchylek (stupne)=", 60},
    {ResultText::fitPoints,              "result.fitPoints",              "Pocet bodu=", 60},
    {ResultText::fitLargestOfCurve,      "result.fitLargestOfCurve",      "Nejvetsi vychylka prolozene krivky f=", 60},
    {ResultText::fitCurveOverTheTop,     "result.fitCurveOverTheTop",     "Prolozena krivka jde pres vrchol", 60},
    {ResultText::fitLargestOfDialogue,   "result.fitLargestOfDialogue",   "Nejvetsi vychylka podle dialogu f=", 60},
};
// clang-format on
static_assert(std::size(results) == resultTextCount);

// Reads resultTextCount entries without testing the array's length; the assertion just above has
// already made sure that there are exactly that many.
constexpr bool resultsInKeyOrder() {
    for (std::size_t i = 0; i < resultTextCount; ++i) {
        if (static_cast<std::size_t>(results[i].key) != i) {
            return false;
        }
    }
    return true;
}
// Guards the direct indexing in resultText: a label put in the wrong place stops the build instead
// of standing beside another result's number.
static_assert(resultsInKeyOrder(), "one result label for every ResultText, in its order");

// What went wrong and what to type instead, for each code the dialogue can
// end with. The original shows none of these; the English here is the
// source that the translations translate.
struct Help {
    // The code the dialogue ended with. The codes have gaps, so runTimeHelp searches for them, and
    // a translation's text is kept under the entry's position instead: code 5 is the fourth entry
    // and so has index 3 in Table::help.
    int code;
    std::string_view name;
    std::string_view source;
};
// clang-format off
constexpr Help helps[] = {
    {2,   "help2",   "No Kyvadlo.Dat here: answer a to the second question and type the four values."},
    {3,   "help3",   "The folder of Kyvadlo.Dat cannot be reached: start kyvadlo in your own folder."},
    {4,   "help4",   "Too many files are open: close some programs and start kyvadlo again."},
    {5,   "help5",   "Kyvadlo.Dat may not be read or written here: start kyvadlo in your own folder."},
    {101, "help101", "Kyvadlo.Dat could not be written (a full disk?): free some space, try again."},
    {106, "help106", "That is not a number as the program reads it: write a decimal point, e.g. 0.01."},
    {150, "help150", "The disk is write-protected: start kyvadlo in a folder you can write to."},
    {152, "help152", "The disk is not ready: check it and start kyvadlo again."},
    {162, "help162", "The file could not be used: check the disk and start kyvadlo again."},
    {200, "help200", "A value divides by zero here: type masses, a radius and a length above 0."},
    {203, "help203", "The memory ran out: close some programs and start kyvadlo again."},
    {205, "help205", "A result is too large for the program: type smaller values."},
    {207, "help207", "No swing has these values: type a smaller speed or a deflection it can reach."},
};
// clang-format on
constexpr std::size_t helpCount = std::size(helps);

// The names under which a translation holds the derivation pages, whole pages with their line
// breaks. Page 1 is at index 0, so a page number from outside is always lowered by one before it
// is used here.
constexpr std::string_view pageNames[derivationPageCount] = {"page1", "page2", "page3", "page4"};
// Columns for a line of a page, and for a help text as well.
constexpr int pageRoom = 79;

// The most lines a page may have: the screen's 25 rows less the cursor's.
constexpr std::size_t maxPageLines = 24;

// A text of a translation as its place in the language's pool of strings
// (compiled::pools): the tables hold no addresses, which a
// position-independent program would have to fix up at every start.
struct Span {
    // Counted from the start of the language's pool, so a span means nothing without knowing the
    // language; textAt puts the two together again.
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // An empty span stands for a text the translation does not have, and the lookups take it as
    // the sign to fall back. A table starts out with nothing but such spans.
    constexpr bool empty() const { return length == 0; }
};

// Only the first count lines mean anything; the rest of the array stays empty. A count of 0 says
// that the translation has no such page.
struct PageLines {
    std::array<Span, maxPageLines> lines{};
    std::size_t count = 0;
};

// The span of `text`, a slice of `pool`.
constexpr Span spanIn(const char* pool, std::string_view text) {
    // The difference of the two pointers is defined only while text lies inside pool. For the
    // tables the compiler checks this itself, because it refuses a constant made from pointers
    // into different arrays.
    return {static_cast<std::uint32_t>(text.data() - pool),
            static_cast<std::uint32_t>(text.size())};
}

// Cuts a page at its line breaks without copying characters: "ab\ncd" at the start of the pool
// gives the spans (0, 2) and (3, 2). A break at the very end adds an empty last line. Lines after
// the 24th are left out, since the array holds no more.
constexpr PageLines splitLines(const char* pool, std::string_view text) {
    PageLines page;
    while (page.count < maxPageLines) {
        // Searched by index: string_view::find compares a pointer into the
        // pool with null, which g++ 12 cannot evaluate at compile time under
        // the undefined-behaviour sanitizer.
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\n') {
            ++end;
        }
        // The line break itself stays outside the span, so the lines can be shown as they are.
        page.lines[page.count++] = spanIn(pool, text.substr(0, end));
        // The end of the text was reached without a line break, so this was the last line. It also
        // makes sure that a break stands at end before the next step removes it.
        if (end == text.size()) {
            break;
        }
        // Drops the line and its break. The rest is still a slice of the pool, as spanIn needs it
        // to be for the next line.
        text.remove_prefix(end + 1);
    }
    return page;
}

// One translation's texts by key, as it is or in plain letters; a text it
// lacks is empty here and reads as the original's.
struct Table {
    // At the index of the DialogueText, as in the array of the originals.
    std::array<Span, dialogueTextCount> texts{};
    // By position in helps, not by the error's code.
    std::array<Span, helpCount> help{};
    // Page 1 at index 0, already cut into lines.
    std::array<PageLines, derivationPageCount> pages{};
    // At the index of the ResultText.
    std::array<Span, resultTextCount> results{};
};

// Goes through the messages once and puts each under every source entry that bears its name. A
// message whose name no array knows is passed over, and of two with the same name the later one
// stays. The search compares each message with all the names, which costs the program nothing, as
// the tables are made while compiling.
constexpr Table tableOf(const char* pool, std::span<const TranslatedMessage> messages, bool plain) {
    Table table;
    for (const TranslatedMessage& m : messages) {
        // Both forms of a message have to lie in the same pool, because the spans of the two
        // tables are measured from the same start.
        const std::string_view text = plain ? m.plainText : m.text;
        for (std::size_t i = 0; i < dialogueTextCount; ++i) {
            if (original[i].name == m.name) {
                table.texts[i] = spanIn(pool, text);
            }
        }
        for (std::size_t i = 0; i < helpCount; ++i) {
            if (helps[i].name == m.name) {
                table.help[i] = spanIn(pool, text);
            }
        }
        for (std::size_t i = 0; i < derivationPageCount; ++i) {
            if (pageNames[i] == m.name) {
                // A page is stored line by line, unlike the other texts, because
                // derivationPageLines gives its caller separate lines.
                table.pages[i] = splitLines(pool, text);
            }
        }
        for (std::size_t i = 0; i < resultTextCount; ++i) {
            if (results[i].name == m.name) {
                table.results[i] = spanIn(pool, text);
            }
        }
    }
    return table;
}

// Taken from the translations themselves, so a language added there gets its tables, its code and
// its place among the editions without a change here.
constexpr std::size_t languageCount = std::size(compiled::translations);

// Two tables a language, as it is and in plain letters, made by the compiler.
constexpr auto tables = [] {
    // The tables of a language stand side by side, the normal one at the even index and the plain
    // one after it: the second language, i = 1, has 2 and 3. tableIndex counts the same way and
    // has to change together with this.
    std::array<Table, 2 * languageCount> all{};
    for (std::size_t i = 0; i < languageCount; ++i) {
        all[2 * i] = tableOf(compiled::pools[i], compiled::translations[i].messages, false);
        all[2 * i + 1] = tableOf(compiled::pools[i], compiled::translations[i].messages, true);
    }
    return all;
}();

// The languages' codes. The program uses only these, the tables and the
// pools; the messages themselves stay out of it.
struct Code {
    // The letters are kept in the object itself and not pointed to, so that this table holds no
    // address either.
    std::array<char, 8> letters{};
    std::size_t length = 0;
    // Looks into this very object, so it is good only as long as the object is. The views handed
    // out below come from codes, which lasts as long as the program.
    std::string_view view() const { return {letters.data(), length}; }
};
// Index i is the same language as in the translations, the pools and the tables, which lets
// editionNamed turn the place of a code into an edition's number.
constexpr auto codes = [] {
    std::array<Code, languageCount> all{};
    for (std::size_t i = 0; i < languageCount; ++i) {
        const std::string_view code = compiled::translations[i].code;
        for (std::size_t k = 0; k < code.size() && k < all[i].letters.size(); ++k) {
            all[i].letters[k] = code[k];
        }
        all[i].length = code.size();
    }
    return all;
}();

// Translations are numbered from 1 and the tables from 0: translation 2 in plain letters gives 2 *
// (2 - 1) + 1 = 3. It may be called only for an edition that tableFor accepts, as the index is not
// checked here.
std::size_t tableIndex(Edition edition) {
    return 2 * (edition.translation - 1u) + (edition.plainLetters ? 1u : 0u);
}

// The one test of an edition before the tables are used. A null pointer means that there is no
// translation to read, both for the original and for a number above the languages there are, and
// the callers then fall back.
const Table* tableFor(Edition edition) {
    if (edition.isOriginal() || edition.translation > languageCount) {
        return nullptr;
    }
    return &tables[tableIndex(edition)];
}

// The pool belongs to the language and not to the table, so plain letters make no difference here.
// The span must come from a table of this same edition, as the same offset in another language's
// pool is some other text.
std::string_view textAt(Edition edition, Span span) {
    return {compiled::pools[edition.translation - 1u] + span.offset, span.length};
}

}  // namespace

int translationCount() {
    return static_cast<int>(languageCount);
}

// Takes the name exactly as it is written, with no folding of case. No value comes back for a name
// that is neither "original" nor the code of a translation, so the caller can tell a wrong name
// from a chosen original.
std::optional<Edition> editionNamed(std::string_view name, bool plainLetters) {
    // Tested before the codes; plainLetters has no say here, as the original has just the one
    // form.
    if (name == "original") {
        return Edition::original;
    }
    for (std::size_t i = 0; i < languageCount; ++i) {
        if (codes[i].view() == name) {
            // Index 0 becomes translation 1, the reverse of the subtraction in tableIndex. The
            // number is kept in eight bits, enough for 255 translations.
            return Edition{static_cast<std::uint8_t>(i + 1), plainLetters};
        }
    }
    return std::nullopt;
}

// The original first, then the codes in the order of the translations; each of these names is one
// that editionNamed takes.
std::vector<std::string_view> editionNames() {
    std::vector<std::string_view> names = {"original"};
    // By reference, because the view points into the Code: with a copy made for each turn, the
    // names would point to letters that are gone.
    for (const Code& code : codes) {
        names.push_back(code.view());
    }
    return names;
}

// Applies the same test as tableFor, so an edition that reads as the original is also called so.
// The name does not tell plain letters from normal ones; both give the language's code.
std::string_view editionName(Edition edition) {
    if (edition.isOriginal() || edition.translation > languageCount) {
        return "original";
    }
    return codes[edition.translation - 1u].view();
}

// The key serves as the index into the translation's table and into the originals alike, which the
// order checked above makes right. Falling back is decided for each text by itself, so a
// translation with gaps shows its own texts and the original's side by side.
std::string_view dialogueText(Edition edition, DialogueText key) {
    const auto i = static_cast<std::size_t>(key);
    if (const Table* table = tableFor(edition); table != nullptr && !table->texts[i].empty()) {
        return textAt(edition, table->texts[i]);
    }
    return original[i].text;
}

// Works as dialogueText does, with the labels of the commands' results. A label may hold a named
// place such as {value} or {t}, which is returned unfilled; the names in braces are the kind that
// filledIn replaces.
std::string_view resultText(Edition edition, ResultText key) {
    const auto i = static_cast<std::size_t>(key);
    if (const Table* table = tableFor(edition); table != nullptr && !table->results[i].empty()) {
        return textAt(edition, table->results[i]);
    }
    return results[i].text;
}

// The name is the same in every edition, so none is asked for.
std::string_view dialogueTextName(DialogueText key) {
    return original[static_cast<std::size_t>(key)].name;
}

// Pages count from 1. A translated page exists only as spans, while the caller gets string views
// standing in a row, so the views are made here first; the original's lines are passed on as they
// come. The span returned points to storage that outlives the call.
std::span<const std::string_view> derivationPageLines(Edition edition, int page) {
    const auto i = static_cast<std::size_t>(page - 1);
    if (const Table* table = tableFor(edition); table != nullptr && table->pages[i].count > 0) {
        // Made on demand, in a place of their own for each table and page.
        static std::array<std::array<std::string_view, maxPageLines>,
                          2 * languageCount * derivationPageCount>
            made;
        // Every table and page has a row of its own, so a page fetched earlier stays intact when
        // another is asked for. With four pages, table 3 and page 2 give row 3 * 4 + 1 = 13. A
        // repeated call writes the same views into the same row.
        std::array<std::string_view, maxPageLines>& lines =
            made[tableIndex(edition) * derivationPageCount + i];
        const PageLines& shown = table->pages[i];
        for (std::size_t k = 0; k < shown.count; ++k) {
            lines[k] = textAt(edition, shown.lines[k]);
        }
        // Just the lines that were filled; the row itself is always as long as the longest page
        // allowed.
        return std::span(lines.data(), shown.count);
    }
    return originalPageLines(page);
}

// The result is empty in two cases: for the original, which has no help to show, and for a code
// that is not in the list. A translated edition that merely lacks the text gives the English
// source instead, so the user still learns what to do.
std::string_view runTimeHelp(Edition edition, int code) {
    const Table* table = tableFor(edition);
    if (table == nullptr) {
        return {};
    }
    for (std::size_t i = 0; i < helpCount; ++i) {
        if (helps[i].code == code) {
            // The position i found by the code is also the text's place in the table, since
            // tableOf filled it by walking through the same array.
            return table->help[i].empty() ? helps[i].source : textAt(edition, table->help[i]);
        }
    }
    return {};
}

// Lists the sources under the very names that tableOf looks for, each with the columns and the
// number of lines it may take. The texts are copied into strings, so the list does not depend on
// the arrays or on the pages.
std::vector<TranslatableText> translatableDialogueTexts() {
    std::vector<TranslatableText> all;
    for (const Entry& e : original) {
        all.push_back({std::string(e.name), std::string(e.text), e.room, 1, TextPlace::screen});
    }
    for (const ResultEntry& e : results) {
        all.push_back({std::string(e.name), std::string(e.text), e.room, 1, TextPlace::screen});
    }
    for (const Help& h : helps) {
        all.push_back({std::string(h.name), std::string(h.source), pageRoom, 1, TextPlace::screen});
    }
    // Counts from 1 because originalPageLines takes the page's number; only the name is read at
    // page - 1.
    for (int page = 1; page <= derivationPageCount; ++page) {
        std::string joined;
        const auto lines = originalPageLines(page);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A break goes between two lines and not after the last, so that splitLines cuts the
            // joined text back into the same number of lines. A break at the end would add an
            // empty one.
            joined += (i == 0 ? "" : "\n");
            joined += lines[i];
        }
        // Allows the translation as many lines as the original page has, where the other texts are
        // limited to one.
        all.push_back({std::string(pageNames[page - 1]), joined, pageRoom,
                       static_cast<int>(lines.size()), TextPlace::screen});
    }
    return all;
}

// Replaces {name} by the value of that name, in whatever order the names come. With code given as
// 106 and where as X, "Runtime error {code} at {where}." becomes "Runtime error 106 at X." Values
// are not searched for names in turn, so braces inside one stay as they are.
std::string filledIn(std::string_view text, std::span<const Placeholder> values) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // A '}' counts only after a '{'. Without an opening brace close becomes npos as well, so
        // the single test below covers both a text with no more names and a '{' that is never
        // closed.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(at, open - at));
        // What stands between the first '{' and the next '}', with no care for another '{' in
        // between: "{a{b}" asks for the name "a{b".
        const std::string_view name = text.substr(open + 1, close - open - 1);
        bool found = false;
        for (const Placeholder& value : values) {
            // The first value with the name is taken, so a later one of the same name has no
            // effect.
            if (value.first == name) {
                out.append(value.second);
                found = true;
                break;
            }
        }
        // An unknown name stays in the text with its braces, so a slip in a translation shows on
        // the screen instead of leaving a gap.
        if (!found) {
            out.append(text.substr(open, close - open + 1));
        }
        // Goes on behind the closing brace, whether or not the name was known, so each turn of the
        // loop moves forward and the loop ends.
        at = close + 1;
    }
    // The rest after the last name, or the whole text if it held none. When the text ends with a
    // name, at equals its size and substr gives an empty view.
    out.append(text.substr(at));
    return out;
}

}  // namespace kyvadlo
