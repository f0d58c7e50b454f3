// The command line's table of texts: each text in every language, with as
// many places for words in each, and the words put in their places.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "texts/CommandTexts.h"

namespace kyvadlo {
namespace {

// Counts the "{}" pairs of a text, the places that commandText fills with words. "{}: chybi volba
// {}" has them at 0 and 16, which gives 2; a text without a pair gives 0.
std::size_t placesIn(std::string_view text) {
    std::size_t places = 0;
    // Each search starts 2 characters on, just past the pair found, so a pair is counted once and
    // the loop always moves forward. After a pair at the very end the search starts at the text's
    // size, which find allows and answers with npos, ending the loop.
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2)) {
        ++places;
    }
    return places;
}

// Checks the table's form, whatever its wording. The plain Czech is tested here only for being
// ASCII; that it has the right words and places follows from
// ThePlainCzechIsTheCzechWithItsDiacriticsTakenOff, which compares it with a literal.
TEST(CommandTexts, EveryTextInEveryLanguageWithTheSamePlacesForWords) {
    // The set compares names by their characters, not by address, so a repeated name is found even
    // when its two copies lie in different memory.
    std::set<std::string_view> seen;
    // The names come from the program's own list, so a text added there is checked here at once.
    // The table plainTexts below is the one that has to be extended by hand.
    for (const std::string_view name : commandTextNames()) {
        // The checks below do not print the name, so the trace adds it to each failure. As EXPECT
        // goes on after a failure, one run reports all the texts at fault.
        SCOPED_TRACE(std::string(name));
        // insert gives false in `second` when the name is already in the set. A text is asked for
        // by its name and a language alone, so two entries under one name could not be told apart.
        EXPECT_TRUE(seen.insert(name).second) << "a name given twice";
        const std::string_view english = commandText(name, Language::english);
        const std::string_view czech = commandText(name, Language::czech);
        const std::string_view plain = commandText(name, Language::czechPlain);
        // Two empty texts would agree on their places, 0 and 0, so the comparison of counts cannot
        // stand in for these two checks.
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(czech.empty());
        // Words are put in by position, from one list for every language. A translation with a
        // place too many would show a bare "{}", and one with a place too few would have nowhere
        // for a word. Only the number is compared, so a translator must also keep the order: in
        // "radek {}, sloupec {}: '{}' neni cislo" the line comes first, then the column, then the
        // field's content.
        EXPECT_EQ(placesIn(english), placesIn(czech));
        // English and the plain Czech are ASCII, as the dialogue's texts are.
        for (const std::string_view text : {english, plain}) {
            // The cast matters where char is signed: the first byte of "é" in UTF-8, 0xC3, would
            // be -61 there and pass as less than 128. As an unsigned char it is 195 and fails. The
            // Czech text is left out of this loop because its diacritics lie outside ASCII.
            EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 128; }));
        }
    }
}

// The Czech in plain letters, as the commands have always said it: each
// text with diacritics must say exactly this once its letters are plain.
struct PlainText {
    // The key that commandText looks up. Taken together, these names must be exactly those of
    // commandTextNames(), in whatever order.
    std::string_view name;
    // The expected text to the last byte, with its places, line breaks and outer spaces. "nelze
    // zapsat " ends with a space and " (jinak ze souboru parametru)" begins with one; an editor
    // that trims them makes the comparison fail.
    std::string_view text;
};

// clang-format off
constexpr PlainText plainTexts[] = {
        {"failure.invalid_operation", "neplatna operace s realnymi cisly, odmocnina ze zaporneho cisla"},
        {"failure.over_the_top", "strela prenese kyvadlo pres vrchol"},
        {"failure.x_out_of_reach", "souradnice x lezi mimo dosah zavesu (|x| > l)"},
        {"failure.y_out_of_reach", "souradnice y lezi mimo rozsah 0 az 2*l"},
        {"failure.no_drag_speed", "s odporem vzduchu zadna rychlost strely nedava tuto vychylku"},
        {"failure.type_b_slope", "rychlost nema v prumernem vstupu derivaci, nejistotu typu B nelze urcit"},
        {"failure.division_by_zero", "deleni nulou: s temito parametry neni kyvadlo (l = 0, ms + mk = 0 nebo ms = 0)"},
        {"failure.no_memory", "nedostatek pameti"},
        {"failure.overflow", "vysledek mimo rozsah cisel programu (asi 1.7e38)"},
        {"failure.other", "vypocet selhal"},
        {"failure.output_not_written", "vystup nelze zapsat"},
        {"message.run_time_error", "kyvadlo: {} (chyba behu {})"},
        {"message.usage_error", "kyvadlo: {}\nZkuste 'kyvadlo --help'."},
        {"usage.needs_a_value", "{}: potrebuje hodnotu"},
        {"usage.given_twice", "{}: je zadana vicekrat"},
        {"usage.required", "{}: chybi volba {}"},
        {"usage.unknown_option", "neznama volba '{}'"},
        {"usage.not_a_choice", "{}: '{}' neni zadna z moznosti {}"},
        {"usage.unknown_command", "neznamy prikaz '{}'"},
        {"usage.unexpected_argument", "nadbytecny argument '{}'"},
        {"usage.cannot_convert", "nelze prevest: {} = {}"},
        {"usage.plain_with_command", "--plain spousti dialog a nebere zadny prikaz"},
        {"help.about", "Balisticke kyvadlo. Bez prikazu kyvadlo spusti svuj dialog."},
        {"help.usage", "Pouziti"},
        {"help.options_label", "VOLBY"},
        {"help.required_label", "POVINNE"},
        {"help.positionals", "Argumenty"},
        {"help.command_label", "PRIKAZ"},
        {"help.commands_label", "PRIKAZY"},
        {"help.options", "Volby"},
        {"help.commands", "Prikazy"},
        {"help.help", "vypsat tuto napovedu a skoncit"},
        {"help.version", "vypsat verzi a skoncit"},
        {"help.plain", "spustit dialog jako proud radku bez ridicich sekvenci (pro ctecky obrazovky, hloupe terminaly a skripty; odpovedi ze standardniho vstupu)"},
        {"usage.not_a_number", "{}: '{}' neni cislo"},
        {"usage.unknown_format", "--format: '{}' neni zadna z moznosti text, csv, json"},
        {"usage.unusable_separator", "--separator: '{}' neni jeden znak, ktery nemuze byt soucasti cisla ani nazvu"},
        {"usage.not_a_range", "--vs: '{}' neni OD:DO:KROK"},
        {"usage.no_rows", "--vs: '{}' nedava zadne radky: KROK musi vest od OD k DO, nejvyse 100000 radku"},
        {"failure.parameter_file_missing", "parametry {} nejsou zadany a soubor parametru {} neexistuje"},
        {"failure.parameter_file_no_folder", "parametry {} nejsou zadany a soubor parametru {} nelezi v zadne slozce"},
        {"failure.parameter_file_denied", "parametry {} nejsou zadany a soubor parametru {} nelze cist (pristup odepren), nebo neni obycejny soubor"},
        {"failure.parameter_file_not_a_number", "parametry {} nejsou zadany a soubor parametru {} obsahuje hodnotu, ktera neni cislo"},
        {"failure.parameter_file_unreadable", "parametry {} nejsou zadany a soubor parametru {} nelze precist"},
        {"help.deflection", "vychylka kyvadla z rychlosti strely, bez odporu vzduchu i s nim"},
        {"help.deflection_vs", "rychlost strely, m/s"},
        {"help.table", "tabulka vychylky kyvadla v zavislosti na rychlosti strely"},
        {"help.table_vs", "rychlosti strely od OD do DO po KROK, m/s"},
        {"help.ms", "hmotnost strely, kg"},
        {"help.mk", "hmotnost kyvadla, kg"},
        {"help.r", "polomer koule kyvadla, m"},
        {"help.l", "delka zaveseni, m"},
        {"help.from_parameter_file", " (jinak ze souboru parametru)"},
        {"help.params", "soubor parametru pro parametry, ktere nejsou zadany"},
        {"help.format", "podoba vysledku: text, csv nebo json"},
        {"help.separator", "oddelovac poli csv, napr. ';'"},
        {"help.number", "CISLO"},
        {"help.speed", "RYCHLOST"},
        {"help.range", "OD:DO:KROK"},
        {"help.file", "SOUBOR"},
        {"help.char", "ZNAK"},
        {"help.speed_command", "rychlost strely z namerenych vychylek, s prumerem a jeho nejistotou"},
        {"help.list", "[SEZNAM]"},
        {"help.angle", "namerene vychylky ve stupnich; opakujte ji nebo oddelte mezerami ci ';' (s --data bez hodnoty: soubor obsahuje vychylky)"},
        {"help.x", "namerene souradnice x koule v m; opakujte ji nebo oddelte mezerami ci ';'"},
        {"help.y", "namerene vysky y koule v m; opakujte ji nebo oddelte mezerami ci ';'"},
        {"help.u_angle", "standardni nejistota kazde vychylky, stupne"},
        {"help.u_x", "standardni nejistota kazdeho x, m"},
        {"help.u_y", "standardni nejistota kazdeho y, m"},
        {"help.u_ms", "standardni nejistota ms, kg"},
        {"help.u_mk", "standardni nejistota mk, kg"},
        {"help.u_r", "standardni nejistota r, m"},
        {"help.u_l", "standardni nejistota l, m"},
        {"help.k", "koeficient rozsireni rozsirene nejistoty (jinak 2)"},
        {"help.summary", "csv: statistiky a vysledky v druhe tabulce"},
        {"usage.one_kind_only", "speed: zadejte jen jednu z voleb --angle, --x a --y"},
        {"usage.kind_is_not", "--kind: '{}' neni {}"},
        {"usage.negative_uncertainty", "{}: '{}' je zaporna"},
        {"usage.uncertainty_goes_with", "{}: patri k {}, ne k {}"},
        {"usage.data_or_values", "speed: zadejte hodnoty bud volbou --data, nebo --angle, --x, --y, ne obojim"},
        {"usage.no_values", "speed: zadejte namerene hodnoty: --angle, --x nebo --y s hodnotami, nebo --data SOUBOR"},
        {"usage.k_not_above_zero", "--k: '{}' neni vetsi nez 0"},
        {"help.picture_vs", "rychlost strely, m/s"},
        {"help.png_show", "zapsat obrazek do tohoto souboru PNG misto zobrazeni"},
        {"help.scale", "soubor PNG N-krat vetsi nez 640 x 480, kazdy bod N x N (1 az 10)"},
        {"usage.scale_only_png", "--scale: jen s --png"},
        {"usage.scale_range", "neni cele cislo od 1 do 10"},
        {"usage.side_range", "neni cele cislo od 100 do 6400"},
        {"failure.cannot_write", "nelze zapsat "},
        {"help.png", "zapsat obrazek do tohoto souboru PNG"},
        {"help.style", "vzhled souboru --png: dialogue (jak ho ukazuje program) nebo report (vyhlazeny, pro dokument)"},
        {"help.svg", "zapsat obrazek do tohoto souboru SVG (vzhled pro dokument)"},
        {"help.pdf", "zapsat obrazek do tohoto souboru PDF (vzhled pro dokument)"},
        {"help.width", "sirka obrazku pro dokument: body pro PNG (1600), typograficke body pro SVG a PDF (480)"},
        {"help.height", "vyska obrazku pro dokument: body pro PNG (1000), typograficke body pro SVG a PDF (300)"},
        {"usage.style_unknown", "neni dialogue ani report"},
        {"usage.style_only_png", "--style: jen s --png"},
        {"usage.scale_only_dialogue", "--scale: jen se vzhledem dialogu; velikost obrazku pro dokument dava --width a --height"},
        {"usage.size_only_report", "--width a --height: jen s --svg, --pdf nebo --png --style report"},
        {"message.key_ends_it", "Klavesa nebo zavreni okna ho ukonci."},
        {"failure.no_display", "neni okno ani obrazek v tomto terminalu (grafika kitty nebo sixel), kde ho ukazat"},
        {"help.decimal_comma", "cisla s desetinnou carkou: v csv, s ';' mezi poli, neurci-li --separator jinak; v souboru --data carka, kterou soubor nechava otevrenou"},
        {"usage.comma_separator_with_decimal_comma", "--separator: ',' nemuze oddelovat pole cisel s desetinnou carkou"},
        {"help.lang", "jazyk dialogu a hlaseni: original (dialog, jak byl vzdy), cs nebo en (take KYVADLO_LANG)"},
        {"help.strict", "odmitnout hodnoty mimo fyzikalni rozsah misto varovani"},
        {"help.graph", "graf rovnice rovnovahy jako v dialogu, na obrazovce nebo do souboru PNG; pro dokument do SVG, PDF nebo PNG (--style report)"},
        {"help.swing", "kyv po zasahu bez odporu a s odporem: animace, cisla (--format) nebo graf (--png, --svg, --pdf)"},
        {"help.swing_footer", "Pohybova rovnice z odvozeni, integrovana metodou RK4 s pevnym krokem 0.1 ms (jemnejsim pro mnohem rychlejsi kyv; uvadi ho vystup json)."},
        {"help.interval", "csv: sekundy mezi radky"},
        {"help.until", "csv a obrazky pro dokument: posledni cas, s (jinak konec obou prvnich kyvu)"},
        {"help.seconds", "SEKUNDY"},
        {"usage.interval_only_csv", "--interval: jen s --format csv"},
        {"usage.until_only_csv_or_report", "--until: jen s --format csv nebo obrazkem pro dokument (--svg, --pdf, --png --style report)"},
        {"usage.not_above_zero", "{}: '{}' neni vetsi nez nula"},
        {"usage.negative_time", "{}: '{}' je zaporne"},
        {"usage.too_many_rows", "--interval a --until: vice nez 10000000 radku"},
        {"usage.too_many_steps", "--until: vice nez 200000000 kroku integrace"},
        {"help.fit", "rychlost strely prolozenim kyvu sledovaneho na videu"},
        {"help.fit_data", "sledovany kyv: CSV s t (s) a x, y (m) nebo uhlem (stupne), - pro standardni vstup"},
        {"help.fit_columns", "co jsou sloupce souboru, v poradi: t,x,y nebo t,angle"},
        {"help.fit_pivot_x", "x zavesu v souradnicich souboru, m"},
        {"help.fit_pivot_y", "y zavesu v souradnicich souboru, m"},
        {"help.fit_y_down", "y souboru roste dolu"},
        {"help.fit_drag", "prolozit i koeficient odporu b"},
        {"help.fit_from", "prolozit body od tohoto casu, s"},
        {"help.fit_to", "prolozit body do tohoto casu, s (jinak prvni kyv tam a zpet)"},
        {"help.fit_k", "koeficient rozsireni nejistoty (jinak 2)"},
        {"usage.pivots_together", "--pivot-x a --pivot-y patri k sobe"},
        {"usage.from_not_before_to", "--from: neni pred --to"},
        {"usage.k_not_positive", "--k: '{}' neni kladne"},
        {"message.standard_input", "standardni vstup"},
        {"usage.role_unknown", "'{}' neni zadne z t, time, x, y, angle, theta"},
        {"usage.role_repeated", "'{}' je zadano dvakrat"},
        {"usage.roles_incomplete", "sloupce neobsahuji cas s x a y nebo s uhlem: pojmenujte je t, x, y nebo t, angle, nebo je urcete volbou --columns"},
        {"usage.roles_mixed", "sloupce obsahuji x, y i uhel: ktere prolozit, urcete volbou --columns"},
        {"usage.roles_unnamed", "soubor sloupce nepojmenovava: urcete je volbou --columns t,x,y nebo --columns t,angle"},
        {"usage.ball_beyond_reach", "radek {}: koule lezi {} od zavesu, dal nez dosahne zaves s polomerem koule; zkontrolujte --pivot-x, --pivot-y a --y-down"},
        {"usage.too_few_points", "mene nez {} bodu k prolozeni v rozsahu"},
        {"usage.time_not_increasing", "radek {}: cas neni pozdejsi nez na predchozim radku"},
        {"usage.no_swing", "koule neopusti klidovou polohu: neni co prolozit"},
        {"usage.swing_too_short", "body konci driv, nez se kyv obrati: kyv je na prolozeni prilis kratky"},
        {"usage.range_too_long", "rozsah saha vic nez 100 s za naraz, dal, nez fit kyv sleduje: zadejte drivejsi --to"},
        {"failure.no_convergence", "prolozeni nekonverguje"},
        {"failure.not_followed", "zadny kyv tohoto kyvadla body nesleduje (odchylky presahuji petinu nejvetsi vychylky): jsou to sloupce koule?"},
        {"failure.undetermined", "body neurcuji rychlost a cas narazu"},
        {"help.data", "namerene hodnoty nacist ze souboru CSV (- pro standardni vstup)"},
        {"help.data_column", "sloupec souboru s hodnotami, nazvem nebo cislem"},
        {"help.data_kind", "co jsou hodnoty souboru: angle, x nebo y"},
        {"help.name_or_number", "NAZEV|N"},
        {"data.column_without_data", "--column: patri k --data"},
        {"data.kind_unknown", "--kind: '{}' neni zadna z moznosti angle, x, y"},
        {"data.file_missing", "neexistuje"},
        {"data.file_no_folder", "nelezi v zadne slozce"},
        {"data.file_denied", "nelze cist (pristup odepren), nebo neni obycejny soubor"},
        {"data.file_unreadable", "nelze precist"},
        {"data.line", "radek {}"},
        {"data.line_too_long", "radek {} je delsi nez 64 KiB"},
        {"data.too_many_rows", "obsahuje vice nez 1000000 mereni (radek {})"},
        {"data.unclosed_quote", "radek {}, sloupec {}: neuzavrena uvozovka v '{}'"},
        {"data.not_a_number", "radek {}, sloupec {}: '{}' neni cislo"},
        {"data.empty_field", "radek {}, sloupec {} je prazdny"},
        {"data.missing_field", "radek {} nema sloupec {}"},
        {"data.separator_unclear", "radek {} obsahuje tabulator i ';': oddelovac poli urcete volbou --separator"},
        {"data.comma_unclear", "radek {}: carka muze oddelovat dve pole nebo byt desetinnou carkou: zadejte --decimal-comma, nebo --separator ','"},
        {"data.comma_after_points", "radek {}, sloupec {}: '{}' ma desetinnou carku, ale cisla pred nim desetinnou tecku (radek {})"},
        {"data.point_after_commas", "radek {}, sloupec {}: '{}' ma desetinnou tecku, ale cisla pred nim desetinnou carku (radek {})"},
        {"data.no_rows", "neobsahuje zadna mereni"},
        {"data.no_column_named", "radek {}: zadny sloupec se nejmenuje '{}'"},
        {"data.no_column_fits", "radek {}: zadny sloupec se nejmenuje {}; vyberte jej volbou --column"},
        {"data.ambiguous_column", "radek {}: sloupce {} se vsechny hodi; vyberte jeden volbou --column"},
        {"data.column_beyond", "radek {} ma {} sloupcu, sloupec {} tedy nema"},
        {"data.no_header", "soubor nema zahlavi, ktere by rikalo, co bylo mereno; zadejte --kind angle|x|y, nebo --angle, --x ci --y bez hodnoty"},
        {"data.name_says_no_kind", "radek {}, sloupec {}: nazev '{}' nerika, co bylo mereno; zadejte --kind angle|x|y, nebo --angle, --x ci --y bez hodnoty"},
        {"data.kind_conflict", "radek {}, sloupec {}: nazev '{}' rika jiny druh mereni, nez jaky je zadan"},
        {"warning.computed_as_given", "varovani: {}; pocitano, jak je zadano"},
        {"warning.more", "varovani: {} dalsich hodnot mimo fyzikalni rozsah"},
        {"warning.negative_speed", "{}: '{}' je zaporna rychlost"},
        {"warning.negative_mass", "{}: '{}' je zaporna hmotnost"},
        {"warning.deflection_out_of_range", "{}: '{}' je vychylka mimo 0 az 180 stupnu"},
        {"failure.no_rows", "KROK musi vest od OD k DO, nejvyse 100000 radku"},
};
// clang-format on

TEST(CommandTexts, ThePlainCzechIsTheCzechWithItsDiacriticsTakenOff) {
    // Collects the names met in plainTexts, for the comparison with the program's own list after
    // the loop.
    std::set<std::string_view> named;
    for (const PlainText& c : plainTexts) {
        SCOPED_TRACE(std::string(c.name));
        named.insert(c.name);
        // Both ways to the plain Czech are held to the same literal: the text the program gives
        // for czechPlain, and its Czech text with the diacritics taken off here. Comparing the two
        // only with each other would let a change of wording through as long as both changed
        // alike. With the literal, whoever rewords a Czech text has to change its entry in
        // plainTexts as well.
        EXPECT_EQ(commandText(c.name, Language::czechPlain), c.text);
        // For "usage.required" the Czech "{}: chybí volba {}" becomes "{}: chybi volba {}": the í
        // loses its accent, while the places and the punctuation come through untouched. A
        // difference in spacing or word order between the Czech text and the entry fails here too,
        // not only a wrong letter.
        EXPECT_EQ(withoutDiacritics(commandText(c.name, Language::czech)), c.text);
    }
    // Kept in a variable because begin() and end() below must belong to the same vector.
    const std::vector<std::string_view> names = commandTextNames();
    // Equality works in both directions: it fails for a text of the program that has no entry in
    // plainTexts, and for an entry left behind after its text was renamed or removed. The loop
    // above sees only the entries, so it could not notice the first case. Both sides are sorted
    // sets, so the order of the entries does not matter.
    EXPECT_EQ(named, std::set<std::string_view>(names.begin(), names.end()));
}

// Guards what the comparison with plainTexts cannot see. Taking diacritics off a text that has
// none changes nothing, so a Czech text typed in plain letters would pass that test. Here the
// accented letters are spelled out for three texts, one of them in capitals.
TEST(CommandTexts, TheCzechHasItsDiacritics) {
    EXPECT_EQ(commandText("usage.required", Language::czech), "{}: chybí volba {}");
    EXPECT_EQ(commandText("help.deflection", Language::czech),
              "výchylka kyvadla z rychlosti střely, bez odporu vzduchu i s ním");
    EXPECT_EQ(commandText("help.command_label", Language::czech), "PŘÍKAZ");
}

// Covers the 15 accented Czech letters in both cases. In UTF-8 each takes two bytes and its plain
// letter one, so the first input shrinks from 61 bytes to 31. The second input holds what must
// survive: ä and ß begin with the same byte 0xC3 as á and é, so that byte alone cannot decide, and
// the final "\xc3" is such a first byte with nothing after it, which must be neither dropped nor
// completed from beyond the end.
TEST(Language, DiacriticsComeOffEveryCzechLetterAndNothingElse) {
    // The way back is not unique: é and ě both become e, and ú and ů both become u. Plain Czech
    // can therefore be made from the Czech text, but not the other way round.
    EXPECT_EQ(withoutDiacritics("áčďéěíňóřšťúůýž ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"),
              "acdeeinorstuuyz ACDEEINORSTUUYZ");
    // Other letters, signs and bytes stay as they are.
    EXPECT_EQ(withoutDiacritics("θ [°] ä ß x\xc3"), "θ [°] ä ß x\xc3");
    EXPECT_EQ(withoutDiacritics(""), "");
}

// The first word fills the first place and the second word the second, in each language. Neither
// too few words nor braces inside a word are an error.
TEST(CommandTexts, WordsGoInTheirPlacesInOrder) {
    EXPECT_EQ(commandText("message.run_time_error", Language::english, {"it failed", "205"}),
              "kyvadlo: it failed (run-time error 205)");
    // Only the text around the places comes from the table. "selhalo" goes in just as the caller
    // gave it, so with commandText the caller has to bring each word in the right language.
    // CommandMessage, tested below, takes this over for words that are themselves texts of the
    // table.
    EXPECT_EQ(commandText("message.run_time_error", Language::czech, {"selhalo", "205"}),
              "kyvadlo: selhalo (chyba běhu 205)");
    EXPECT_EQ(commandText("message.run_time_error", Language::czechPlain, {"selhalo", "205"}),
              "kyvadlo: selhalo (chyba behu 205)");
    // Braces in a word stay as they are; a place without a word stays a place.
    EXPECT_EQ(commandText("usage.unknown_option", Language::english, {"--{}"}),
              "unknown option '--{}'");
    // One word for two places: "table" takes the first, and the second stays visible as "{}"
    // instead of vanishing or stopping the program.
    EXPECT_EQ(commandText("usage.required", Language::english, {"table"}), "table: {} is required");
}

// A message is made without the language, of words as they are and texts
// by name, a text's words messages themselves, and worded in one language
// throughout once it is known.
TEST(CommandTexts, AMessageIsWordedInOneLanguageThroughout) {
    // Plain strings and a text by name are joined in the order written, with no language chosen
    // yet. The result is a message like any other, so it can serve as the beginning of a longer
    // one, as the next statement does.
    const CommandMessage file = "--data: " + CommandMessage::text("message.standard_input") + ": ";
    const CommandMessage problem = file + CommandMessage::text("data.line_too_long", {"3"});
    EXPECT_EQ(problem.in(Language::english),
              "--data: standard input: line 3 is longer than 64 KiB");
    // The same object is worded again in another language. in() leaves the message as it was, so
    // one message can be asked for in several languages and in whatever order.
    EXPECT_EQ(problem.in(Language::czech), "--data: standardní vstup: řádek 3 je delší než 64 KiB");
    EXPECT_EQ(problem.in(Language::czechPlain),
              "--data: standardni vstup: radek 3 je delsi nez 64 KiB");
    // Here a text is itself the word of another text. "--vs" and "-1" fill the two places of the
    // inner one, giving "--vs: '-1' is a negative speed", and that whole sentence fills the single
    // place of the outer one. The inner text has to be worded in the language asked of the outer,
    // which is why both wait for in() and are not turned into strings when they are made.
    const CommandMessage warning =
        CommandMessage::text("warning.computed_as_given",
                             {CommandMessage::text("warning.negative_speed", {"--vs", "-1"})});
    EXPECT_EQ(warning.in(Language::english),
              "warning: --vs: '-1' is a negative speed; computed as given");
    EXPECT_EQ(warning.in(Language::czech),
              "varování: --vs: '-1' je záporná rychlost; počítáno, jak je zadáno");
    // A word is never looked up, even when it reads like a name.
    EXPECT_EQ(CommandMessage("usage.no_values").in(Language::czech), "usage.no_values");
    // A message made of nothing counts as empty before a language is known, and wording it gives
    // an empty string, not a name or an error.
    EXPECT_TRUE(CommandMessage().empty());
    EXPECT_EQ(CommandMessage().in(Language::czech), "");
}

// A name missing from the table comes back unchanged, with no exception and no empty result, so a
// misspelt name can be read in the output itself. For the same reason, an entry of plainTexts
// whose name the program lacks fails its comparison: it gets the name where the text is expected.
TEST(CommandTexts, AnUnknownNameShowsItself) {
    EXPECT_EQ(commandText("no.such.text", Language::czech), "no.such.text");
}

// Here the name is known and only the language has no translation, so the English text is given,
// not the name as in the test above. The outcome is the same for both values of the second
// argument of languageWithCode. No words are passed, so the place remains as "{}" in the expected
// text.
TEST(CommandTexts, ALanguageWithoutATranslationReadsTheTablesEnglish) {
    EXPECT_EQ(commandText("usage.given_twice", languageWithCode("xx", false)),
              "{}: is given more than once");
    EXPECT_EQ(commandText("usage.given_twice", languageWithCode("xx", true)),
              "{}: is given more than once");
}

}  // namespace
}  // namespace kyvadlo
