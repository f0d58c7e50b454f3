#include "texts/CommandTexts.h"

#include <algorithm>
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
     "neplatna operace s realnymi cisly, odmocnina ze zaporneho cisla"},
    {"failure.over_the_top",
     "the bullet carries the pendulum over the top",
     "strela prenese kyvadlo pres vrchol"},
    {"failure.x_out_of_reach",
     "the coordinate x lies beyond the reach of the suspension (|x| > l)",
     "souradnice x lezi mimo dosah zavesu (|x| > l)"},
    {"failure.y_out_of_reach",
     "the coordinate y lies outside 0 to 2*l",
     "souradnice y lezi mimo rozsah 0 az 2*l"},
    {"failure.no_drag_speed",
     "with air drag no bullet speed gives this deflection",
     "s odporem vzduchu zadna rychlost strely nedava tuto vychylku"},
    {"failure.type_b_slope",
     "the speed has no derivative at the mean input, so no type B uncertainty",
     "rychlost nema v prumernem vstupu derivaci, nejistotu typu B nelze urcit"},
    {"failure.division_by_zero",
     "a division by zero: the parameters allow no pendulum (l = 0, ms + mk = 0, or ms = 0)",
     "deleni nulou: s temito parametry neni kyvadlo (l = 0, ms + mk = 0 nebo ms = 0)"},
    {"failure.no_memory",
     "not enough memory",
     "nedostatek pameti"},
    {"failure.overflow",
     "a result beyond the program's numbers (about 1.7e38)",
     "vysledek mimo rozsah cisel programu (asi 1.7e38)"},
    {"failure.other",
     "the computation failed",
     "vypocet selhal"},
    {"failure.output_not_written",
     "the output could not be written",
     "vystup nelze zapsat"},
    // How a failure and a usage error end on standard error.
    {"message.run_time_error",
     "kyvadlo: {} (run-time error {})",
     "kyvadlo: {} (chyba behu {})"},
    {"message.usage_error",
     "kyvadlo: {}\nTry 'kyvadlo --help'.",
     "kyvadlo: {}\nZkuste 'kyvadlo --help'."},
    // The parser's complaints.
    {"usage.needs_a_value", "{}: needs a value", "{}: potrebuje hodnotu"},
    {"usage.given_twice", "{}: is given more than once", "{}: je zadana vicekrat"},
    {"usage.required", "{}: {} is required", "{}: chybi volba {}"},
    {"usage.unknown_option", "unknown option '{}'", "neznama volba '{}'"},
    {"usage.not_a_choice", "{}: '{}' is none of {}", "{}: '{}' neni zadna z moznosti {}"},
    {"usage.unknown_command", "unknown command '{}'", "neznamy prikaz '{}'"},
    {"usage.unexpected_argument", "unexpected argument '{}'", "nadbytecny argument '{}'"},
    {"usage.plain_with_command",
     "--plain runs the dialogue and takes no command",
     "--plain spousti dialog a nebere zadny prikaz"},
    // The help's own words.
    {"help.about",
     "The ballistic pendulum. Without a command kyvadlo runs its dialogue.",
     "Balisticke kyvadlo. Bez prikazu kyvadlo spusti svuj dialog."},
    {"help.usage", "Usage", "Pouziti"},
    {"help.options_label", "OPTIONS", "VOLBY"},
    {"help.required_label", "REQUIRED", "POVINNE"},
    {"help.positionals", "Positionals", "Argumenty"},
    {"help.command_label", "COMMAND", "PRIKAZ"},
    {"help.commands_label", "COMMANDS", "PRIKAZY"},
    {"help.options", "Options", "Volby"},
    {"help.commands", "Commands", "Prikazy"},
    {"help.help", "show this help and exit", "vypsat tuto napovedu a skoncit"},
    {"help.version", "show the version and exit", "vypsat verzi a skoncit"},
    {"help.plain",
     "run the dialogue as a stream of lines, with no control sequences (for screen readers, "
     "dumb terminals and scripts; answers come from standard input)",
     "spustit dialog jako proud radku bez ridicich sekvenci (pro ctecky obrazovky, hloupe "
     "terminaly a skripty; odpovedi ze standardniho vstupu)"},
    // Option values the command line cannot take.
    {"usage.not_a_number", "{}: '{}' is not a number", "{}: '{}' neni cislo"},
    {"usage.unknown_format",
     "--format: '{}' is none of text, csv, json",
     "--format: '{}' neni zadna z moznosti text, csv, json"},
    {"usage.unusable_separator",
     "--separator: '{}' is not one character that cannot be part of a number or a name",
     "--separator: '{}' neni jeden znak, ktery nemuze byt soucasti cisla ani nazvu"},
    {"usage.not_a_range", "--vs: '{}' is not FROM:TO:STEP", "--vs: '{}' neni OD:DO:KROK"},
    {"usage.no_rows",
     "--vs: '{}' gives no rows: STEP must lead from FROM to TO, in at most 100000 rows",
     "--vs: '{}' nedava zadne radky: KROK musi vest od OD k DO, nejvyse 100000 radku"},
    // The parameter file that was needed and could not be read: the
    // parameters not given, then the file.
    {"failure.parameter_file_missing",
     "the parameters {} are not given, and the parameter file {} does not exist",
     "parametry {} nejsou zadany a soubor parametru {} neexistuje"},
    {"failure.parameter_file_no_folder",
     "the parameters {} are not given, and the parameter file {} lies in no existing folder",
     "parametry {} nejsou zadany a soubor parametru {} nelezi v zadne slozce"},
    {"failure.parameter_file_denied",
     "the parameters {} are not given, and the parameter file {} may not be read, or is no "
     "regular file",
     "parametry {} nejsou zadany a soubor parametru {} nelze cist (pristup odepren), nebo neni "
     "obycejny soubor"},
    {"failure.parameter_file_not_a_number",
     "the parameters {} are not given, and the parameter file {} holds a value that is not a "
     "number",
     "parametry {} nejsou zadany a soubor parametru {} obsahuje hodnotu, ktera neni cislo"},
    {"failure.parameter_file_unreadable",
     "the parameters {} are not given, and the parameter file {} cannot be read",
     "parametry {} nejsou zadany a soubor parametru {} nelze precist"},
    // The commands and their options in the help.
    {"help.deflection",
     "the deflection for a bullet speed, without and with air drag",
     "vychylka kyvadla z rychlosti strely, bez odporu vzduchu i s nim"},
    {"help.deflection_vs", "the bullet speed, m/s", "rychlost strely, m/s"},
    {"help.table",
     "a table of the deflection against the bullet speed",
     "tabulka vychylky kyvadla v zavislosti na rychlosti strely"},
    {"help.table_vs",
     "the bullet speeds from FROM to TO by STEP, m/s",
     "rychlosti strely od OD do DO po KROK, m/s"},
    {"help.ms", "mass of the bullet, kg", "hmotnost strely, kg"},
    {"help.mk", "mass of the pendulum, kg", "hmotnost kyvadla, kg"},
    {"help.r", "radius of the pendulum ball, m", "polomer koule kyvadla, m"},
    {"help.l", "length of the suspension, m", "delka zaveseni, m"},
    {"help.from_parameter_file",
     " (default: from the parameter file)",
     " (jinak ze souboru parametru)"},
    {"help.params",
     "the parameter file for the parameters not given",
     "soubor parametru pro parametry, ktere nejsou zadany"},
    {"help.format",
     "the form of the results: text, csv or json",
     "podoba vysledku: text, csv nebo json"},
    {"help.separator", "the field separator of csv, e.g. ';'", "oddelovac poli csv, napr. ';'"},
    // The kinds of value in the help.
    {"help.number", "NUMBER", "CISLO"},
    {"help.speed", "SPEED", "RYCHLOST"},
    {"help.range", "FROM:TO:STEP", "OD:DO:KROK"},
    {"help.file", "FILE", "SOUBOR"},
    {"help.char", "CHAR", "ZNAK"},
    // The speed series.
    {"help.speed_command",
     "the bullet speed for measured deflections, with the mean and its uncertainty",
     "rychlost strely z namerenych vychylek, s prumerem a jeho nejistotou"},
    {"help.list", "[LIST]", "[SEZNAM]"},
    {"help.angle",
     "the measured deflections, degrees; repeat it or separate by blanks or ';' (with --data and "
     "no value: the file holds deflections)",
     "namerene vychylky ve stupnich; opakujte ji nebo oddelte mezerami ci ';' (s --data bez "
     "hodnoty: soubor obsahuje vychylky)"},
    {"help.x",
     "the measured x coordinates of the ball, m; repeat it or separate by blanks or ';'",
     "namerene souradnice x koule v m; opakujte ji nebo oddelte mezerami ci ';'"},
    {"help.y",
     "the measured heights y of the ball, m; repeat it or separate by blanks or ';'",
     "namerene vysky y koule v m; opakujte ji nebo oddelte mezerami ci ';'"},
    {"help.u_angle",
     "standard uncertainty of each deflection, degrees",
     "standardni nejistota kazde vychylky, stupne"},
    {"help.u_x", "standard uncertainty of each x, m", "standardni nejistota kazdeho x, m"},
    {"help.u_y", "standard uncertainty of each y, m", "standardni nejistota kazdeho y, m"},
    {"help.u_ms", "standard uncertainty of ms, kg", "standardni nejistota ms, kg"},
    {"help.u_mk", "standard uncertainty of mk, kg", "standardni nejistota mk, kg"},
    {"help.u_r", "standard uncertainty of r, m", "standardni nejistota r, m"},
    {"help.u_l", "standard uncertainty of l, m", "standardni nejistota l, m"},
    {"help.k",
     "the coverage factor of the expanded uncertainty (default 2)",
     "koeficient rozsireni rozsirene nejistoty (jinak 2)"},
    {"help.summary",
     "csv: the statistics and the results in a second table",
     "csv: statistiky a vysledky v druhe tabulce"},
    {"usage.one_kind_only",
     "speed: give only one of --angle, --x and --y",
     "speed: zadejte jen jednu z voleb --angle, --x a --y"},
    {"usage.kind_is_not", "--kind: '{}' is not {}", "--kind: '{}' neni {}"},
    {"usage.negative_uncertainty", "{}: '{}' is negative", "{}: '{}' je zaporna"},
    {"usage.uncertainty_goes_with", "{}: goes with {}, not with {}", "{}: patri k {}, ne k {}"},
    {"usage.data_or_values",
     "speed: give the values either with --data or with --angle, --x, --y, not both",
     "speed: zadejte hodnoty bud volbou --data, nebo --angle, --x, --y, ne obojim"},
    {"usage.no_values",
     "speed: give the measured values: --angle, --x or --y with values, or --data FILE",
     "speed: zadejte namerene hodnoty: --angle, --x nebo --y s hodnotami, nebo --data SOUBOR"},
    {"usage.k_not_above_zero", "--k: '{}' is not above 0", "--k: '{}' neni vetsi nez 0"},
    // The pictures.
    {"help.picture_vs", "speed of the bullet, m/s", "rychlost strely, m/s"},
    {"help.png_show",
     "write the picture to this PNG file instead of showing it",
     "zapsat obrazek do tohoto souboru PNG misto zobrazeni"},
    {"help.scale",
     "the PNG file at N times 640 x 480, each pixel N x N (1 to 10)",
     "soubor PNG N-krat vetsi nez 640 x 480, kazdy bod N x N (1 az 10)"},
    {"usage.scale_only_png", "--scale: only with --png", "--scale: jen s --png"},
    {"usage.scale_range", "is not a whole number from 1 to 10", "neni cele cislo od 1 do 10"},
    {"usage.side_range",
     "is not a whole number from 100 to 6400",
     "neni cele cislo od 100 do 6400"},
    {"failure.cannot_write", "cannot write ", "nelze zapsat "},
    {"help.png", "write the picture to this PNG file", "zapsat obrazek do tohoto souboru PNG"},
    {"help.style",
     "the look of the --png file: dialogue (as the program shows it) or report (anti-aliased, for "
     "a document)",
     "vzhled souboru --png: dialogue (jak ho ukazuje program) nebo report (vyhlazeny, pro "
     "dokument)"},
    {"help.svg",
     "write the picture to this SVG file (report look)",
     "zapsat obrazek do tohoto souboru SVG (vzhled pro dokument)"},
    {"help.pdf",
     "write the picture to this PDF file (report look)",
     "zapsat obrazek do tohoto souboru PDF (vzhled pro dokument)"},
    {"help.width",
     "the report picture's width: pixels for PNG (1600), points for SVG and PDF (480)",
     "sirka obrazku pro dokument: body pro PNG (1600), typograficke body pro SVG a PDF (480)"},
    {"help.height",
     "the report picture's height: pixels for PNG (1000), points for SVG and PDF (300)",
     "vyska obrazku pro dokument: body pro PNG (1000), typograficke body pro SVG a PDF (300)"},
    {"usage.style_unknown", "is neither dialogue nor report", "neni dialogue ani report"},
    {"usage.style_only_png", "--style: only with --png", "--style: jen s --png"},
    {"usage.scale_only_dialogue",
     "--scale: only with the dialogue's look; --width and --height size a report picture",
     "--scale: jen se vzhledem dialogu; velikost obrazku pro dokument dava --width a --height"},
    {"usage.size_only_report",
     "--width and --height: only with --svg, --pdf or --png --style report",
     "--width a --height: jen s --svg, --pdf nebo --png --style report"},
    {"message.key_ends_it",
     "A key, or closing the window, ends it.",
     "Klavesa nebo zavreni okna ho ukonci."},
    {"failure.no_display",
     "no window and no picture in this terminal (kitty or sixel graphics) to show it",
     "neni okno ani obrazek v tomto terminalu (grafika kitty nebo sixel), kde ho ukazat"},
    // The decimal comma.
    {"help.decimal_comma",
     "numbers with a decimal comma: in csv, with ';' between the fields unless --separator says "
     "otherwise; in a file of --data, a comma that the file leaves open",
     "cisla s desetinnou carkou: v csv, s ';' mezi poli, neurci-li --separator jinak; v souboru "
     "--data carka, kterou soubor nechava otevrenou"},
    {"usage.comma_separator_with_decimal_comma",
     "--separator: ',' cannot part the fields of numbers with a decimal comma",
     "--separator: ',' nemuze oddelovat pole cisel s desetinnou carkou"},
    // The options of every command.
    {"help.lang",
     "the language of the dialogue and of the messages: original (the dialogue as it always was), "
     "cs or en (also KYVADLO_LANG)",
     "jazyk dialogu a hlaseni: original (dialog, jak byl vzdy), cs nebo en (take KYVADLO_LANG)"},
    {"help.strict",
     "refuse values outside their physical range instead of warning",
     "odmitnout hodnoty mimo fyzikalni rozsah misto varovani"},
    // The graph.
    {"help.graph",
     "the balance graph as the dialogue shows it, on the display or to a PNG file; for a report "
     "to SVG, PDF or PNG (--style report)",
     "graf rovnice rovnovahy jako v dialogu, na obrazovce nebo do souboru PNG; pro dokument do "
     "SVG, PDF nebo PNG (--style report)"},
    // The swing.
    {"help.swing",
     "the swing after the impact, without and with drag: animated, as numbers (--format) or as a "
     "plot (--png, --svg, --pdf)",
     "kyv po zasahu bez odporu a s odporem: animace, cisla (--format) nebo graf (--png, --svg, "
     "--pdf)"},
    {"help.swing_footer",
     "The equation of motion of the derivation pages, integrated by RK4 with a fixed step of "
     "0.1 ms (finer for a far faster swing; the json output gives it).",
     "Pohybova rovnice z odvozeni, integrovana metodou RK4 s pevnym krokem 0.1 ms (jemnejsim pro "
     "mnohem rychlejsi kyv; uvadi ho vystup json)."},
    {"help.interval", "csv: seconds between rows", "csv: sekundy mezi radky"},
    {"help.until",
     "csv and report pictures: the last time, s (default: both first swings ended)",
     "csv a obrazky pro dokument: posledni cas, s (jinak konec obou prvnich kyvu)"},
    {"help.seconds", "SECONDS", "SEKUNDY"},
    {"usage.interval_only_csv",
     "--interval: only with --format csv",
     "--interval: jen s --format csv"},
    {"usage.until_only_csv_or_report",
     "--until: only with --format csv or a report picture (--svg, --pdf, --png --style report)",
     "--until: jen s --format csv nebo obrazkem pro dokument (--svg, --pdf, --png --style report)"},
    {"usage.not_above_zero", "{}: '{}' is not above zero", "{}: '{}' neni vetsi nez nula"},
    {"usage.negative_time", "{}: '{}' is negative", "{}: '{}' je zaporne"},
    {"usage.too_many_rows",
     "--interval and --until: more than 10000000 rows",
     "--interval a --until: vice nez 10000000 radku"},
    {"usage.too_many_steps",
     "--until: more than 200000000 steps of the integration",
     "--until: vice nez 200000000 kroku integrace"},
    // The fit.
    {"help.fit",
     "the bullet speed fitted to a swing tracked in a video",
     "rychlost strely prolozenim kyvu sledovaneho na videu"},
    {"help.fit_data",
     "the tracked swing: a CSV of t (s) with x, y (m) or the angle (degrees), - for standard "
     "input",
     "sledovany kyv: CSV s t (s) a x, y (m) nebo uhlem (stupne), - pro standardni vstup"},
    {"help.fit_columns",
     "what the file's columns are, in order: t,x,y or t,angle",
     "co jsou sloupce souboru, v poradi: t,x,y nebo t,angle"},
    {"help.fit_pivot_x",
     "x of the suspension point in the file's coordinates, m",
     "x zavesu v souradnicich souboru, m"},
    {"help.fit_pivot_y",
     "y of the suspension point in the file's coordinates, m",
     "y zavesu v souradnicich souboru, m"},
    {"help.fit_y_down", "the file's y grows downwards", "y souboru roste dolu"},
    {"help.fit_drag", "fit the drag coefficient b too", "prolozit i koeficient odporu b"},
    {"help.fit_from", "fit the points from this time on, s", "prolozit body od tohoto casu, s"},
    {"help.fit_to",
     "fit the points up to this time, s (default: the first swing out and back)",
     "prolozit body do tohoto casu, s (jinak prvni kyv tam a zpet)"},
    {"help.fit_k",
     "coverage factor of the expanded uncertainty (default 2)",
     "koeficient rozsireni nejistoty (jinak 2)"},
    {"usage.pivots_together",
     "--pivot-x and --pivot-y go together",
     "--pivot-x a --pivot-y patri k sobe"},
    {"usage.from_not_before_to", "--from: not before --to", "--from: neni pred --to"},
    {"usage.k_not_positive", "--k: '{}' is not positive", "--k: '{}' neni kladne"},
    {"message.standard_input", "standard input", "standardni vstup"},
    // What is wrong with the tracked swing's columns and points.
    {"usage.role_unknown",
     "'{}' is none of t, time, x, y, angle, theta",
     "'{}' neni zadne z t, time, x, y, angle, theta"},
    {"usage.role_repeated", "'{}' is given twice", "'{}' je zadano dvakrat"},
    {"usage.roles_incomplete",
     "the columns give no time with x and y or with an angle: name them t, x, y or t, angle, or "
     "say which they are with --columns",
     "sloupce neobsahuji cas s x a y nebo s uhlem: pojmenujte je t, x, y nebo t, angle, nebo je "
     "urcete volbou --columns"},
    {"usage.roles_mixed",
     "the columns give both x, y and an angle: say which to fit with --columns",
     "sloupce obsahuji x, y i uhel: ktere prolozit, urcete volbou --columns"},
    {"usage.roles_unnamed",
     "the file names no columns: say which they are with --columns t,x,y or --columns t,angle",
     "soubor sloupce nepojmenovava: urcete je volbou --columns t,x,y nebo --columns t,angle"},
    {"usage.ball_beyond_reach",
     "line {}: the ball lies {} from the pivot, farther than the cord and the ball's radius "
     "reach; check --pivot-x, --pivot-y and --y-down",
     "radek {}: koule lezi {} od zavesu, dal nez dosahne zaves s polomerem koule; zkontrolujte "
     "--pivot-x, --pivot-y a --y-down"},
    {"usage.too_few_points",
     "fewer than {} points to fit in the range",
     "mene nez {} bodu k prolozeni v rozsahu"},
    {"usage.time_not_increasing",
     "line {}: the time is not later than on the line before",
     "radek {}: cas neni pozdejsi nez na predchozim radku"},
    {"usage.no_swing",
     "the ball never leaves its rest position: no swing to fit",
     "koule neopusti klidovou polohu: neni co prolozit"},
    {"usage.swing_too_short",
     "the points end before the swing turns back: too short a swing to fit",
     "body konci driv, nez se kyv obrati: kyv je na prolozeni prilis kratky"},
    {"usage.range_too_long",
     "the range reaches more than 100 s after the impact, farther than the fit follows the "
     "swing: give an earlier --to",
     "rozsah saha vic nez 100 s za naraz, dal, nez fit kyv sleduje: zadejte drivejsi --to"},
    {"failure.no_convergence", "the fit does not converge", "prolozeni nekonverguje"},
    {"failure.not_followed",
     "no swing of this pendulum follows the points (the residuals exceed a fifth of the largest "
     "deflection): are these the ball's columns?",
     "zadny kyv tohoto kyvadla body nesleduje (odchylky presahuji petinu nejvetsi vychylky): jsou "
     "to sloupce koule?"},
    {"failure.undetermined",
     "the points do not determine the speed and the impact time",
     "body neurcuji rychlost a cas narazu"},
};
// clang-format on

const Row* rowNamed(std::string_view name) {
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const Row& r) { return r.name == name; });
    return found == std::end(rows) ? nullptr : found;
}

}  // namespace

std::string_view commandText(std::string_view name, Language language) {
    const Row* row = rowNamed(name);
    if (row == nullptr) {
        return name;
    }
    return language == Language::czech ? row->czech : row->english;
}

std::string commandText(std::string_view name, Language language,
                        std::initializer_list<std::string_view> words) {
    const std::string_view text = commandText(name, language);
    std::string said;
    const auto* next = words.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && next != words.end()) {
            said += *next++;
            ++i;
        } else {
            said += text[i];
        }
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
