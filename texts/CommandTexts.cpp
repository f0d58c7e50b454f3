#include "texts/CommandTexts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kyvadlo {

namespace {

struct Row {
    std::string_view name;
    std::string_view english;
    std::string_view czech;
};

// clang-format off
constexpr Row rows[] = {
    // What a run-time error means. An invalid operation (207) says something
    // of its own in some steps of a computation.
    {"failure.invalid_operation",
     "an invalid floating-point operation, the square root of a negative number",
     "neplatná operace s reálnými čísly, odmocnina ze záporného čísla"},
    {"failure.over_the_top",
     "the bullet carries the pendulum over the top",
     "střela přenese kyvadlo přes vrchol"},
    {"failure.x_out_of_reach",
     "the coordinate x lies beyond the reach of the suspension (|x| > l)",
     "souřadnice x leží mimo dosah závěsu (|x| > l)"},
    {"failure.y_out_of_reach",
     "the coordinate y lies outside 0 to 2*l",
     "souřadnice y leží mimo rozsah 0 až 2*l"},
    {"failure.no_drag_speed",
     "with air drag no bullet speed gives this deflection",
     "s odporem vzduchu žádná rychlost střely nedává tuto výchylku"},
    {"failure.type_b_slope",
     "the speed has no derivative at the mean input, so no type B uncertainty",
     "rychlost nemá v průměrném vstupu derivaci, nejistotu typu B nelze určit"},
    {"failure.division_by_zero",
     "a division by zero: the parameters allow no pendulum (l = 0, ms + mk = 0, or ms = 0)",
     "dělení nulou: s těmito parametry není kyvadlo (l = 0, ms + mk = 0 nebo ms = 0)"},
    {"failure.no_memory",
     "not enough memory",
     "nedostatek paměti"},
    {"failure.overflow",
     "a result beyond the program's numbers (about 1.7e38)",
     "výsledek mimo rozsah čísel programu (asi 1.7e38)"},
    {"failure.other",
     "the computation failed",
     "výpočet selhal"},
    {"failure.output_not_written",
     "the output could not be written",
     "výstup nelze zapsat"},
    // How a failure and a usage error end on standard error.
    {"message.run_time_error",
     "kyvadlo: {} (run-time error {})",
     "kyvadlo: {} (chyba běhu {})"},
    {"message.usage_error",
     "kyvadlo: {}\nTry 'kyvadlo --help'.",
     "kyvadlo: {}\nZkuste 'kyvadlo --help'."},
    // The parser's complaints.
    {"usage.needs_a_value", "{}: needs a value", "{}: potřebuje hodnotu"},
    {"usage.given_twice", "{}: is given more than once", "{}: je zadána vícekrát"},
    {"usage.required", "{}: {} is required", "{}: chybí volba {}"},
    {"usage.unknown_option", "unknown option '{}'", "neznámá volba '{}'"},
    {"usage.not_a_choice", "{}: '{}' is none of {}", "{}: '{}' není žádná z možností {}"},
    {"usage.unknown_command", "unknown command '{}'", "neznámý příkaz '{}'"},
    {"usage.unexpected_argument", "unexpected argument '{}'", "nadbytečný argument '{}'"},
    {"usage.cannot_convert", "Could not convert: {} = {}", "nelze převést: {} = {}"},
    {"usage.plain_with_command",
     "--plain runs the dialogue and takes no command",
     "--plain spouští dialog a nebere žádný příkaz"},
    // The help's own words.
    {"help.about",
     "The ballistic pendulum. Without a command kyvadlo runs its dialogue.",
     "Balistické kyvadlo. Bez příkazu kyvadlo spustí svůj dialog."},
    {"help.usage", "Usage", "Použití"},
    {"help.options_label", "OPTIONS", "VOLBY"},
    {"help.required_label", "REQUIRED", "POVINNÉ"},
    {"help.positionals", "Positionals", "Argumenty"},
    {"help.command_label", "COMMAND", "PŘÍKAZ"},
    {"help.commands_label", "COMMANDS", "PŘÍKAZY"},
    {"help.options", "Options", "Volby"},
    {"help.commands", "Commands", "Příkazy"},
    {"help.help", "show this help and exit", "vypsat tuto nápovědu a skončit"},
    {"help.version", "show the version and exit", "vypsat verzi a skončit"},
    {"help.plain",
     "run the dialogue as a stream of lines, with no control sequences (for screen readers, "
     "dumb terminals and scripts; answers come from standard input)",
     "spustit dialog jako proud řádků bez řídicích sekvencí (pro čtečky obrazovky, hloupé "
     "terminály a skripty; odpovědi ze standardního vstupu)"},
    // Option values the command line cannot take.
    {"usage.not_a_number", "{}: '{}' is not a number", "{}: '{}' není číslo"},
    {"usage.unknown_format",
     "--format: '{}' is none of text, csv, json",
     "--format: '{}' není žádná z možností text, csv, json"},
    {"usage.unusable_separator",
     "--separator: '{}' is not one character that cannot be part of a number or a name",
     "--separator: '{}' není jeden znak, který nemůže být součástí čísla ani názvu"},
    {"usage.not_a_range", "--vs: '{}' is not FROM:TO:STEP", "--vs: '{}' není OD:DO:KROK"},
    {"usage.no_rows",
     "--vs: '{}' gives no rows: STEP must lead from FROM to TO, in at most 100000 rows",
     "--vs: '{}' nedává žádné řádky: KROK musí vést od OD k DO, nejvýše 100000 řádků"},
    // The parameter file that was needed and could not be read: the
    // parameters not given, then the file.
    {"failure.parameter_file_missing",
     "the parameters {} are not given, and the parameter file {} does not exist",
     "parametry {} nejsou zadány a soubor parametrů {} neexistuje"},
    {"failure.parameter_file_no_folder",
     "the parameters {} are not given, and the parameter file {} lies in no existing folder",
     "parametry {} nejsou zadány a soubor parametrů {} neleží v žádné složce"},
    {"failure.parameter_file_denied",
     "the parameters {} are not given, and the parameter file {} may not be read, or is no "
     "regular file",
     "parametry {} nejsou zadány a soubor parametrů {} nelze číst (přístup odepřen), nebo není "
     "obyčejný soubor"},
    {"failure.parameter_file_not_a_number",
     "the parameters {} are not given, and the parameter file {} holds a value that is not a "
     "number",
     "parametry {} nejsou zadány a soubor parametrů {} obsahuje hodnotu, která není číslo"},
    {"failure.parameter_file_unreadable",
     "the parameters {} are not given, and the parameter file {} cannot be read",
     "parametry {} nejsou zadány a soubor parametrů {} nelze přečíst"},
    // The commands and their options in the help.
    {"help.deflection",
     "the deflection for a bullet speed, without and with air drag",
     "výchylka kyvadla z rychlosti střely, bez odporu vzduchu i s ním"},
    {"help.deflection_vs", "the bullet speed, m/s", "rychlost střely, m/s"},
    {"help.table",
     "a table of the deflection against the bullet speed",
     "tabulka výchylky kyvadla v závislosti na rychlosti střely"},
    {"help.table_vs",
     "the bullet speeds from FROM to TO by STEP, m/s",
     "rychlosti střely od OD do DO po KROK, m/s"},
    {"help.ms", "mass of the bullet, kg", "hmotnost střely, kg"},
    {"help.mk", "mass of the pendulum, kg", "hmotnost kyvadla, kg"},
    {"help.r", "radius of the pendulum ball, m", "poloměr koule kyvadla, m"},
    {"help.l", "length of the suspension, m", "délka zavěšení, m"},
    {"help.from_parameter_file",
     " (default: from the parameter file)",
     " (jinak ze souboru parametrů)"},
    {"help.params",
     "the parameter file for the parameters not given",
     "soubor parametrů pro parametry, které nejsou zadány"},
    {"help.format",
     "the form of the results: text, csv or json",
     "podoba výsledků: text, csv nebo json"},
    {"help.separator", "the field separator of csv, e.g. ';'", "oddělovač polí csv, např. ';'"},
    // The kinds of value in the help.
    {"help.number", "NUMBER", "ČÍSLO"},
    {"help.speed", "SPEED", "RYCHLOST"},
    {"help.range", "FROM:TO:STEP", "OD:DO:KROK"},
    {"help.file", "FILE", "SOUBOR"},
    {"help.char", "CHAR", "ZNAK"},
    // The speed series.
    {"help.speed_command",
     "the bullet speed for measured deflections, with the mean and its uncertainty",
     "rychlost střely z naměřených výchylek, s průměrem a jeho nejistotou"},
    {"help.list", "[LIST]", "[SEZNAM]"},
    {"help.angle",
     "the measured deflections, degrees; repeat it or separate by blanks or ';' (with --data and "
     "no value: the file holds deflections)",
     "naměřené výchylky ve stupních; opakujte ji nebo oddělte mezerami či ';' (s --data bez "
     "hodnoty: soubor obsahuje výchylky)"},
    {"help.x",
     "the measured x coordinates of the ball, m; repeat it or separate by blanks or ';'",
     "naměřené souřadnice x koule v m; opakujte ji nebo oddělte mezerami či ';'"},
    {"help.y",
     "the measured heights y of the ball, m; repeat it or separate by blanks or ';'",
     "naměřené výšky y koule v m; opakujte ji nebo oddělte mezerami či ';'"},
    {"help.u_angle",
     "standard uncertainty of each deflection, degrees",
     "standardní nejistota každé výchylky, stupně"},
    {"help.u_x", "standard uncertainty of each x, m", "standardní nejistota každého x, m"},
    {"help.u_y", "standard uncertainty of each y, m", "standardní nejistota každého y, m"},
    {"help.u_ms", "standard uncertainty of ms, kg", "standardní nejistota ms, kg"},
    {"help.u_mk", "standard uncertainty of mk, kg", "standardní nejistota mk, kg"},
    {"help.u_r", "standard uncertainty of r, m", "standardní nejistota r, m"},
    {"help.u_l", "standard uncertainty of l, m", "standardní nejistota l, m"},
    {"help.k",
     "the coverage factor of the expanded uncertainty (default 2)",
     "koeficient rozšíření rozšířené nejistoty (jinak 2)"},
    {"help.summary",
     "csv: the statistics and the results in a second table",
     "csv: statistiky a výsledky v druhé tabulce"},
    {"usage.one_kind_only",
     "speed: give only one of --angle, --x and --y",
     "speed: zadejte jen jednu z voleb --angle, --x a --y"},
    {"usage.kind_is_not", "--kind: '{}' is not {}", "--kind: '{}' není {}"},
    {"usage.negative_uncertainty", "{}: '{}' is negative", "{}: '{}' je záporná"},
    {"usage.uncertainty_goes_with", "{}: goes with {}, not with {}", "{}: patří k {}, ne k {}"},
    {"usage.data_or_values",
     "speed: give the values either with --data or with --angle, --x, --y, not both",
     "speed: zadejte hodnoty buď volbou --data, nebo --angle, --x, --y, ne obojím"},
    {"usage.no_values",
     "speed: give the measured values: --angle, --x or --y with values, or --data FILE",
     "speed: zadejte naměřené hodnoty: --angle, --x nebo --y s hodnotami, nebo --data SOUBOR"},
    {"usage.k_not_above_zero", "--k: '{}' is not above 0", "--k: '{}' není větší než 0"},
    // The pictures.
    {"help.picture_vs", "speed of the bullet, m/s", "rychlost střely, m/s"},
    {"help.png_show",
     "write the picture to this PNG file instead of showing it",
     "zapsat obrázek do tohoto souboru PNG místo zobrazení"},
    {"help.scale",
     "the PNG file at N times 640 x 480, each pixel N x N (1 to 10)",
     "soubor PNG N-krát větší než 640 x 480, každý bod N x N (1 až 10)"},
    {"usage.scale_only_png", "--scale: only with --png", "--scale: jen s --png"},
    {"usage.scale_range", "is not a whole number from 1 to 10", "není celé číslo od 1 do 10"},
    {"usage.side_range",
     "is not a whole number from 100 to 6400",
     "není celé číslo od 100 do 6400"},
    {"failure.cannot_write", "cannot write ", "nelze zapsat "},
    {"help.png", "write the picture to this PNG file", "zapsat obrázek do tohoto souboru PNG"},
    {"help.style",
     "the look of the --png file: dialogue (as the program shows it) or report (anti-aliased, for "
     "a document)",
     "vzhled souboru --png: dialogue (jak ho ukazuje program) nebo report (vyhlazený, pro "
     "dokument)"},
    {"help.svg",
     "write the picture to this SVG file (report look)",
     "zapsat obrázek do tohoto souboru SVG (vzhled pro dokument)"},
    {"help.pdf",
     "write the picture to this PDF file (report look)",
     "zapsat obrázek do tohoto souboru PDF (vzhled pro dokument)"},
    {"help.width",
     "the report picture's width: pixels for PNG (1600), points for SVG and PDF (480)",
     "šířka obrázku pro dokument: body pro PNG (1600), typografické body pro SVG a PDF (480)"},
    {"help.height",
     "the report picture's height: pixels for PNG (1000), points for SVG and PDF (300)",
     "výška obrázku pro dokument: body pro PNG (1000), typografické body pro SVG a PDF (300)"},
    {"usage.style_unknown", "is neither dialogue nor report", "není dialogue ani report"},
    {"usage.style_only_png", "--style: only with --png", "--style: jen s --png"},
    {"usage.scale_only_dialogue",
     "--scale: only with the dialogue's look; --width and --height size a report picture",
     "--scale: jen se vzhledem dialogu; velikost obrázku pro dokument dává --width a --height"},
    {"usage.size_only_report",
     "--width and --height: only with --svg, --pdf or --png --style report",
     "--width a --height: jen s --svg, --pdf nebo --png --style report"},
    {"message.key_ends_it",
     "A key, or closing the window, ends it.",
     "Klávesa nebo zavření okna ho ukončí."},
    {"failure.no_display",
     "no window and no picture in this terminal (kitty or sixel graphics) to show it",
     "není okno ani obrázek v tomto terminálu (grafika kitty nebo sixel), kde ho ukázat"},
    // The decimal comma.
    {"help.decimal_comma",
     "numbers with a decimal comma: in csv, with ';' between the fields unless --separator says "
     "otherwise; in a file of --data, a comma that the file leaves open",
     "čísla s desetinnou čárkou: v csv, s ';' mezi poli, neurčí-li --separator jinak; v souboru "
     "--data čárka, kterou soubor nechává otevřenou"},
    {"usage.comma_separator_with_decimal_comma",
     "--separator: ',' cannot part the fields of numbers with a decimal comma",
     "--separator: ',' nemůže oddělovat pole čísel s desetinnou čárkou"},
    // The options of every command.
    {"help.lang",
     "the language of the dialogue and of the messages: original (the dialogue as it always was), "
     "cs or en (also KYVADLO_LANG)",
     "jazyk dialogu a hlášení: original (dialog, jak byl vždy), cs nebo en (také KYVADLO_LANG)"},
    {"help.strict",
     "refuse values outside their physical range instead of warning",
     "odmítnout hodnoty mimo fyzikální rozsah místo varování"},
    // The graph.
    {"help.graph",
     "the balance graph as the dialogue shows it, on the display or to a PNG file; for a report "
     "to SVG, PDF or PNG (--style report)",
     "graf rovnice rovnováhy jako v dialogu, na obrazovce nebo do souboru PNG; pro dokument do "
     "SVG, PDF nebo PNG (--style report)"},
    // The swing.
    {"help.swing",
     "the swing after the impact, without and with drag: animated, as numbers (--format) or as a "
     "plot (--png, --svg, --pdf)",
     "kyv po zásahu bez odporu a s odporem: animace, čísla (--format) nebo graf (--png, --svg, "
     "--pdf)"},
    {"help.swing_footer",
     "The equation of motion of the derivation pages, integrated by RK4 with a fixed step of "
     "0.1 ms (finer for a far faster swing; the json output gives it).",
     "Pohybová rovnice z odvození, integrovaná metodou RK4 s pevným krokem 0.1 ms (jemnějším pro "
     "mnohem rychlejší kyv; uvádí ho výstup json)."},
    {"help.interval", "csv: seconds between rows", "csv: sekundy mezi řádky"},
    {"help.until",
     "csv and report pictures: the last time, s (default: both first swings ended)",
     "csv a obrázky pro dokument: poslední čas, s (jinak konec obou prvních kyvů)"},
    {"help.seconds", "SECONDS", "SEKUNDY"},
    {"usage.interval_only_csv",
     "--interval: only with --format csv",
     "--interval: jen s --format csv"},
    {"usage.until_only_csv_or_report",
     "--until: only with --format csv or a report picture (--svg, --pdf, --png --style report)",
     "--until: jen s --format csv nebo obrázkem pro dokument (--svg, --pdf, --png --style report)"},
    {"usage.not_above_zero", "{}: '{}' is not above zero", "{}: '{}' není větší než nula"},
    {"usage.negative_time", "{}: '{}' is negative", "{}: '{}' je záporné"},
    {"usage.too_many_rows",
     "--interval and --until: more than 10000000 rows",
     "--interval a --until: více než 10000000 řádků"},
    {"usage.too_many_steps",
     "--until: more than 200000000 steps of the integration",
     "--until: více než 200000000 kroků integrace"},
    // The fit.
    {"help.fit",
     "the bullet speed fitted to a swing tracked in a video",
     "rychlost střely proložením kyvu sledovaného na videu"},
    {"help.fit_data",
     "the tracked swing: a CSV of t (s) with x, y (m) or the angle (degrees), - for standard "
     "input",
     "sledovaný kyv: CSV s t (s) a x, y (m) nebo úhlem (stupně), - pro standardní vstup"},
    {"help.fit_columns",
     "what the file's columns are, in order: t,x,y or t,angle",
     "co jsou sloupce souboru, v pořadí: t,x,y nebo t,angle"},
    {"help.fit_pivot_x",
     "x of the suspension point in the file's coordinates, m",
     "x závěsu v souřadnicích souboru, m"},
    {"help.fit_pivot_y",
     "y of the suspension point in the file's coordinates, m",
     "y závěsu v souřadnicích souboru, m"},
    {"help.fit_y_down", "the file's y grows downwards", "y souboru roste dolů"},
    {"help.fit_drag", "fit the drag coefficient b too", "proložit i koeficient odporu b"},
    {"help.fit_from", "fit the points from this time on, s", "proložit body od tohoto času, s"},
    {"help.fit_to",
     "fit the points up to this time, s (default: the first swing out and back)",
     "proložit body do tohoto času, s (jinak první kyv tam a zpět)"},
    {"help.fit_k",
     "coverage factor of the expanded uncertainty (default 2)",
     "koeficient rozšíření nejistoty (jinak 2)"},
    {"usage.pivots_together",
     "--pivot-x and --pivot-y go together",
     "--pivot-x a --pivot-y patří k sobě"},
    {"usage.from_not_before_to", "--from: not before --to", "--from: není před --to"},
    {"usage.k_not_positive", "--k: '{}' is not positive", "--k: '{}' není kladné"},
    {"message.standard_input", "standard input", "standardní vstup"},
    // What is wrong with the tracked swing's columns and points.
    {"usage.role_unknown",
     "'{}' is none of t, time, x, y, angle, theta",
     "'{}' není žádné z t, time, x, y, angle, theta"},
    {"usage.role_repeated", "'{}' is given twice", "'{}' je zadáno dvakrát"},
    {"usage.roles_incomplete",
     "the columns give no time with x and y or with an angle: name them t, x, y or t, angle, or "
     "say which they are with --columns",
     "sloupce neobsahují čas s x a y nebo s úhlem: pojmenujte je t, x, y nebo t, angle, nebo je "
     "určete volbou --columns"},
    {"usage.roles_mixed",
     "the columns give both x, y and an angle: say which to fit with --columns",
     "sloupce obsahují x, y i úhel: které proložit, určete volbou --columns"},
    {"usage.roles_unnamed",
     "the file names no columns: say which they are with --columns t,x,y or --columns t,angle",
     "soubor sloupce nepojmenovává: určete je volbou --columns t,x,y nebo --columns t,angle"},
    {"usage.ball_beyond_reach",
     "line {}: the ball lies {} from the pivot, farther than the cord and the ball's radius "
     "reach; check --pivot-x, --pivot-y and --y-down",
     "řádek {}: koule leží {} od závěsu, dál než dosáhne závěs s poloměrem koule; zkontrolujte "
     "--pivot-x, --pivot-y a --y-down"},
    {"usage.too_few_points",
     "fewer than {} points to fit in the range",
     "méně než {} bodů k proložení v rozsahu"},
    {"usage.time_not_increasing",
     "line {}: the time is not later than on the line before",
     "řádek {}: čas není pozdější než na předchozím řádku"},
    {"usage.no_swing",
     "the ball never leaves its rest position: no swing to fit",
     "koule neopustí klidovou polohu: není co proložit"},
    {"usage.swing_too_short",
     "the points end before the swing turns back: too short a swing to fit",
     "body končí dřív, než se kyv obrátí: kyv je na proložení příliš krátký"},
    {"usage.range_too_long",
     "the range reaches more than 100 s after the impact, farther than the fit follows the "
     "swing: give an earlier --to",
     "rozsah sahá víc než 100 s za náraz, dál, než fit kyv sleduje: zadejte dřívější --to"},
    {"failure.no_convergence", "the fit does not converge", "proložení nekonverguje"},
    {"failure.not_followed",
     "no swing of this pendulum follows the points (the residuals exceed a fifth of the largest "
     "deflection): are these the ball's columns?",
     "žádný kyv tohoto kyvadla body nesleduje (odchylky přesahují pětinu největší výchylky): jsou "
     "to sloupce koule?"},
    {"failure.undetermined",
     "the points do not determine the speed and the impact time",
     "body neurčují rychlost a čas nárazu"},
    // The measurement file of --data and what is wrong with it.
    {"help.data",
     "read the measured values from a CSV file (- for standard input)",
     "naměřené hodnoty načíst ze souboru CSV (- pro standardní vstup)"},
    {"help.data_column",
     "the file's column of the values, by its name or number",
     "sloupec souboru s hodnotami, názvem nebo číslem"},
    {"help.data_kind",
     "what the file's values are: angle, x or y",
     "co jsou hodnoty souboru: angle, x nebo y"},
    {"help.name_or_number", "NAME|N", "NÁZEV|N"},
    {"data.column_without_data", "--column: goes with --data", "--column: patří k --data"},
    {"data.kind_unknown",
     "--kind: '{}' is none of angle, x, y",
     "--kind: '{}' není žádná z možností angle, x, y"},
    {"data.file_missing", "does not exist", "neexistuje"},
    {"data.file_no_folder", "lies in no existing folder", "neleží v žádné složce"},
    {"data.file_denied",
     "may not be read, or is no regular file",
     "nelze číst (přístup odepřen), nebo není obyčejný soubor"},
    {"data.file_unreadable", "cannot be read", "nelze přečíst"},
    {"data.line", "line {}", "řádek {}"},
    {"data.line_too_long", "line {} is longer than 64 KiB", "řádek {} je delší než 64 KiB"},
    {"data.too_many_rows",
     "holds more than 1000000 measurements (line {})",
     "obsahuje více než 1000000 měření (řádek {})"},
    {"data.unclosed_quote",
     "line {}, column {}: the quote is not closed in '{}'",
     "řádek {}, sloupec {}: neuzavřená uvozovka v '{}'"},
    {"data.not_a_number",
     "line {}, column {}: '{}' is not a number",
     "řádek {}, sloupec {}: '{}' není číslo"},
    {"data.empty_field", "line {}, column {} is empty", "řádek {}, sloupec {} je prázdný"},
    {"data.missing_field", "line {} has no column {}", "řádek {} nemá sloupec {}"},
    {"data.separator_unclear",
     "line {} holds both a tab and ';': say which separates the fields with --separator",
     "řádek {} obsahuje tabulátor i ';': oddělovač polí určete volbou --separator"},
    {"data.comma_unclear",
     "line {}: the comma may separate two fields or be a decimal comma: say --decimal-comma, or "
     "--separator ','",
     "řádek {}: čárka může oddělovat dvě pole nebo být desetinnou čárkou: zadejte "
     "--decimal-comma, nebo --separator ','"},
    {"data.comma_after_points",
     "line {}, column {}: '{}' has a decimal comma, but the numbers before it a decimal point "
     "(line {})",
     "řádek {}, sloupec {}: '{}' má desetinnou čárku, ale čísla před ním desetinnou tečku "
     "(řádek {})"},
    {"data.point_after_commas",
     "line {}, column {}: '{}' has a decimal point, but the numbers before it a decimal comma "
     "(line {})",
     "řádek {}, sloupec {}: '{}' má desetinnou tečku, ale čísla před ním desetinnou čárku "
     "(řádek {})"},
    {"data.no_rows", "holds no measurements", "neobsahuje žádná měření"},
    {"data.no_column_named",
     "line {}: no column is named '{}'",
     "řádek {}: žádný sloupec se nejmenuje '{}'"},
    {"data.no_column_fits",
     "line {}: no column is named {}; say which with --column",
     "řádek {}: žádný sloupec se nejmenuje {}; vyberte jej volbou --column"},
    {"data.ambiguous_column",
     "line {}: the columns {} all fit; say which with --column",
     "řádek {}: sloupce {} se všechny hodí; vyberte jeden volbou --column"},
    {"data.column_beyond",
     "line {} has {} columns, so no column {}",
     "řádek {} má {} sloupců, sloupec {} tedy nemá"},
    {"data.no_header",
     "the file has no header to say what was measured; say --kind angle|x|y, or --angle, --x or "
     "--y without a value",
     "soubor nemá záhlaví, které by říkalo, co bylo měřeno; zadejte --kind angle|x|y, nebo "
     "--angle, --x či --y bez hodnoty"},
    {"data.name_says_no_kind",
     "line {}, column {}: the name '{}' does not say what was measured; say --kind angle|x|y, or "
     "--angle, --x or --y without a value",
     "řádek {}, sloupec {}: název '{}' neříká, co bylo měřeno; zadejte --kind angle|x|y, nebo "
     "--angle, --x či --y bez hodnoty"},
    {"data.kind_conflict",
     "line {}, column {}: the name '{}' says another kind than the one given",
     "řádek {}, sloupec {}: název '{}' říká jiný druh měření, než jaký je zadán"},
    // A value outside its physical range, computed as given unless --strict.
    {"warning.computed_as_given",
     "warning: {}; computed as given",
     "varování: {}; počítáno, jak je zadáno"},
    {"warning.more",
     "warning: {} more values outside their physical range",
     "varování: {} dalších hodnot mimo fyzikální rozsah"},
    {"warning.negative_speed", "{}: '{}' is a negative speed", "{}: '{}' je záporná rychlost"},
    {"warning.negative_mass", "{}: '{}' is a negative mass", "{}: '{}' je záporná hmotnost"},
    {"warning.deflection_out_of_range",
     "{}: '{}' is a deflection outside 0 to 180 degrees",
     "{}: '{}' je výchylka mimo 0 až 180 stupňů"},
};
// clang-format on

const Row* rowNamed(std::string_view name) {
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const Row& r) { return r.name == name; });
    return found == std::end(rows) ? nullptr : found;
}

// The Czech column in plain letters, made on the first use: only the
// original edition and a terminal that is not UTF-8 need it.
const std::string& plainCzech(const Row& row) {
    static const std::vector<std::string> plain = [] {
        std::vector<std::string> texts;
        for (const Row& r : rows) {
            texts.push_back(withoutDiacritics(r.czech));
        }
        return texts;
    }();
    return plain[static_cast<std::size_t>(&row - std::begin(rows))];
}

// The text with each {} replaced, in order, by the next of the words.
template <typename Word>
std::string withWords(std::string_view text, Word next, Word end) {
    std::string said;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && next != end) {
            said += *next++;
            ++i;
        } else {
            said += text[i];
        }
    }
    return said;
}

}  // namespace

std::string_view commandText(std::string_view name, Language language) {
    const Row* row = rowNamed(name);
    if (row == nullptr) {
        return name;
    }
    switch (language) {
        case Language::english:
            return row->english;
        case Language::czech:
            return row->czech;
        case Language::czechPlain:
            return plainCzech(*row);
    }
    return row->english;
}

std::string commandText(std::string_view name, Language language,
                        std::initializer_list<std::string_view> words) {
    return withWords(commandText(name, language), words.begin(), words.end());
}

std::string commandText(std::string_view name, Language language,
                        const std::vector<std::string>& words) {
    return withWords(commandText(name, language), words.begin(), words.end());
}

CommandMessage::CommandMessage(std::string word) {
    parts_.push_back(Part{std::move(word), {}, {}});
}

CommandMessage CommandMessage::text(std::string_view name, std::vector<CommandMessage> words) {
    CommandMessage message;
    message.parts_.push_back(Part{{}, std::string(name), std::move(words)});
    return message;
}

CommandMessage& CommandMessage::operator+=(const CommandMessage& next) {
    parts_.insert(parts_.end(), next.parts_.begin(), next.parts_.end());
    return *this;
}

std::string CommandMessage::in(Language language) const {
    std::string said;
    for (const Part& part : parts_) {
        if (part.name.empty()) {
            said += part.word;
            continue;
        }
        std::vector<std::string> words;
        words.reserve(part.words.size());
        for (const CommandMessage& word : part.words) {
            words.push_back(word.in(language));
        }
        said += commandText(part.name, language, words);
    }
    return said;
}

std::vector<std::string_view> commandTextNames() {
    std::vector<std::string_view> names;
    for (const Row& r : rows) {
        names.push_back(r.name);
    }
    return names;
}

}  // namespace kyvadlo
