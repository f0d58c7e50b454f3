/*
 * Words what the command line says: it looks texts up by name and language, fills their {} and
 * joins them into whole messages. commandText is the way to a text; it hands names with the
 * failure prefix to the failure texts and looks up the others in the table here. A CommandMessage
 * holds its parts unworded, as a tree, and in() walks that tree, wording the inner messages before
 * the text that takes them. The language comes in only at that last step, so one message can be
 * said in several languages. The two listing functions put the failure texts before the table's
 * own.
 */
#include "texts/CommandTexts.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "texts/CompiledCommandTexts.h"
#include "texts/FailureTexts.h"
#include "texts/NamedTexts.h"

namespace kyvadlo {

namespace {

// Every text of the command line by its name, in English; the translations
// of each (English too, and Czech, as the editions have them) are in
// po/*.po under the same name.
// clang-format off
constexpr SourceText sources[] = {
    // How a failure and a usage error end on standard error.
    {"message.run_time_error", "kyvadlo: {} (run-time error {})"},
    {"message.usage_error", "kyvadlo: {}\nTry 'kyvadlo --help'."},
    // The parser's complaints.
    {"usage.needs_a_value", "{}: needs a value"},
    {"usage.given_twice", "{}: is given more than once"},
    {"usage.required", "{}: {} is required"},
    {"usage.unknown_option", "unknown option '{}'"},
    {"usage.not_a_choice", "{}: '{}' is none of {}"},
    {"usage.unknown_command", "unknown command '{}'"},
    {"usage.unexpected_argument", "unexpected argument '{}'"},
    {"usage.cannot_convert", "Could not convert: {} = {}"},
    {"usage.plain_with_command", "--plain runs the dialogue and takes no command"},
    // The help's own words.
    {"help.about", "The ballistic pendulum. Without a command kyvadlo runs its dialogue."},
    {"help.usage", "Usage"},
    {"help.options_label", "OPTIONS"},
    {"help.required_label", "REQUIRED"},
    {"help.positionals", "Positionals"},
    {"help.command_label", "COMMAND"},
    {"help.commands_label", "COMMANDS"},
    {"help.options", "Options"},
    {"help.commands", "Commands"},
    {"help.help", "show this help and exit"},
    {"help.version", "show the version and exit"},
    {"help.plain",
     "run the dialogue as a stream of lines, with no control sequences (for screen readers, dumb "
     "terminals and scripts; answers come from standard input)"},
    // Option values the command line cannot take.
    {"usage.not_a_number", "{}: '{}' is not a number"},
    {"usage.unknown_format", "--format: '{}' is none of text, csv, json"},
    {"usage.unusable_separator",
     "--separator: '{}' is not one character that cannot be part of a number or a name"},
    {"usage.not_a_range", "--vs: '{}' is not FROM:TO:STEP"},
    {"usage.no_rows",
     "--vs: '{}' gives no rows: STEP must lead from FROM to TO, in at most 100000 rows"},
    // The commands and their options in the help.
    {"help.deflection", "the deflection for a bullet speed, without and with air drag"},
    {"help.deflection_vs", "the bullet speed, m/s"},
    {"help.table", "a table of the deflection against the bullet speed"},
    {"help.table_vs", "the bullet speeds from FROM to TO by STEP, m/s"},
    {"help.ms", "mass of the bullet, kg"},
    {"help.mk", "mass of the pendulum, kg"},
    {"help.r", "radius of the pendulum ball, m"},
    {"help.l", "length of the suspension, m"},
    {"help.from_parameter_file", " (default: from the parameter file)"},
    {"help.params", "the parameter file for the parameters not given"},
    {"help.format", "the form of the results: text, csv or json"},
    {"help.separator", "the field separator of csv, e.g. ';'"},
    // The kinds of value in the help.
    {"help.number", "NUMBER"},
    {"help.speed", "SPEED"},
    {"help.range", "FROM:TO:STEP"},
    {"help.file", "FILE"},
    {"help.char", "CHAR"},
    // The speed series.
    {"help.speed_command",
     "the bullet speed for measured deflections, with the mean and its uncertainty"},
    {"help.list", "[LIST]"},
    {"help.angle",
     "the measured deflections, degrees; repeat it or separate by blanks or ';' (with --data and "
     "no value: the file holds deflections)"},
    {"help.x", "the measured x coordinates of the ball, m; repeat it or separate by blanks or ';'"},
    {"help.y", "the measured heights y of the ball, m; repeat it or separate by blanks or ';'"},
    {"help.u_angle", "standard uncertainty of each deflection, degrees"},
    {"help.u_x", "standard uncertainty of each x, m"},
    {"help.u_y", "standard uncertainty of each y, m"},
    {"help.u_ms", "standard uncertainty of ms, kg"},
    {"help.u_mk", "standard uncertainty of mk, kg"},
    {"help.u_r", "standard uncertainty of r, m"},
    {"help.u_l", "standard uncertainty of l, m"},
    {"help.k", "the coverage factor of the expanded uncertainty (default 2)"},
    {"help.summary", "csv: the statistics and the results in a second table"},
    {"usage.one_kind_only", "speed: give only one of --angle, --x and --y"},
    {"usage.kind_is_not", "--kind: '{}' is not {}"},
    {"usage.negative_uncertainty", "{}: '{}' is negative"},
    {"usage.uncertainty_goes_with", "{}: goes with {}, not with {}"},
    {"usage.data_or_values",
     "speed: give the values either with --data or with --angle, --x, --y, not both"},
    {"usage.no_values",
     "speed: give the measured values: --angle, --x or --y with values, or --data FILE"},
    {"usage.k_not_above_zero", "--k: '{}' is not above 0"},
    // The pictures.
    {"help.picture_vs", "speed of the bullet, m/s"},
    {"help.png_show", "write the picture to this PNG file instead of showing it"},
    {"help.scale", "the PNG file at N times 640 x 480, each pixel N x N (1 to 10)"},
    {"usage.scale_only_png", "--scale: only with --png"},
    {"usage.scale_range", "is not a whole number from 1 to 10"},
    {"usage.side_range", "is not a whole number from 100 to 6400"},
    {"help.png", "write the picture to this PNG file"},
    {"help.style",
     "the look of the --png file: dialogue (as the program shows it) or report (anti-aliased, "
     "for a document)"},
    {"help.svg", "write the picture to this SVG file (report look)"},
    {"help.pdf", "write the picture to this PDF file (report look)"},
    {"help.width",
     "the report picture's width: pixels for PNG (1600), points for SVG and PDF (480)"},
    {"help.height",
     "the report picture's height: pixels for PNG (1000), points for SVG and PDF (300)"},
    {"usage.style_unknown", "is neither dialogue nor report"},
    {"usage.style_only_png", "--style: only with --png"},
    {"usage.scale_only_dialogue",
     "--scale: only with the dialogue's look; --width and --height size a report picture"},
    {"usage.size_only_report",
     "--width and --height: only with --svg, --pdf or --png --style report"},
    {"message.key_ends_it", "A key, or closing the window, ends it."},
    // The decimal comma.
    {"help.decimal_comma",
     "numbers with a decimal comma: in csv, with ';' between the fields unless --separator says "
     "otherwise; in a file of --data, a comma that the file leaves open"},
    {"usage.comma_separator_with_decimal_comma",
     "--separator: ',' cannot part the fields of numbers with a decimal comma"},
    // The options of every command.
    {"help.lang",
     "the language of the dialogue and of the messages: original (the dialogue as it always "
     "was), cs or en (also KYVADLO_LANG)"},
    {"help.strict", "refuse values outside their physical range instead of warning"},
    // The graph.
    {"help.graph",
     "the balance graph as the dialogue shows it, on the display or to a PNG file; for a report "
     "to SVG, PDF or PNG (--style report)"},
    // The swing.
    {"help.swing",
     "the swing after the impact, without and with drag: animated, as numbers (--format) or as a "
     "plot (--png, --svg, --pdf)"},
    {"help.swing_footer",
     "The equation of motion of the derivation pages, integrated by RK4 with a fixed step of 0.1 "
     "ms (finer for a far faster swing; the json output gives it)."},
    {"help.interval", "csv: seconds between rows"},
    {"help.until", "csv and report pictures: the last time, s (default: both first swings ended)"},
    {"help.seconds", "SECONDS"},
    {"usage.interval_only_csv", "--interval: only with --format csv"},
    {"usage.until_only_csv_or_report",
     "--until: only with --format csv or a report picture (--svg, --pdf, --png --style report)"},
    {"usage.not_above_zero", "{}: '{}' is not above zero"},
    {"usage.negative_time", "{}: '{}' is negative"},
    {"usage.too_many_rows", "--interval and --until: more than 10000000 rows"},
    {"usage.too_many_steps", "--until: more than 200000000 steps of the integration"},
    // The fit.
    {"help.fit", "the bullet speed fitted to a swing tracked in a video"},
    {"help.fit_data",
     "the tracked swing: a CSV of t (s) with x, y (m) or the angle (degrees), - for standard "
     "input"},
    {"help.fit_columns", "what the file's columns are, in order: t,x,y or t,angle"},
    {"help.fit_pivot_x", "x of the suspension point in the file's coordinates, m"},
    {"help.fit_pivot_y", "y of the suspension point in the file's coordinates, m"},
    {"help.fit_y_down", "the file's y grows downwards"},
    {"help.fit_drag", "fit the drag coefficient b too"},
    {"help.fit_from", "fit the points from this time on, s"},
    {"help.fit_to", "fit the points up to this time, s (default: the first swing out and back)"},
    {"help.fit_k", "coverage factor of the expanded uncertainty (default 2)"},
    {"usage.pivots_together", "--pivot-x and --pivot-y go together"},
    {"usage.from_not_before_to", "--from: not before --to"},
    {"usage.k_not_positive", "--k: '{}' is not positive"},
    {"message.standard_input", "standard input"},
    // What is wrong with the tracked swing's columns and points.
    {"usage.role_unknown", "'{}' is none of t, time, x, y, angle, theta"},
    {"usage.role_repeated", "'{}' is given twice"},
    {"usage.roles_incomplete",
     "the columns give no time with x and y or with an angle: name them t, x, y or t, angle, or "
     "say which they are with --columns"},
    {"usage.roles_mixed",
     "the columns give both x, y and an angle: say which to fit with --columns"},
    {"usage.roles_unnamed",
     "the file names no columns: say which they are with --columns t,x,y or --columns t,angle"},
    {"usage.ball_beyond_reach",
     "line {}: the ball lies {} from the pivot, farther than the cord and the ball's radius "
     "reach; check --pivot-x, --pivot-y and --y-down"},
    {"usage.too_few_points", "fewer than {} points to fit in the range"},
    {"usage.time_not_increasing", "line {}: the time is not later than on the line before"},
    {"usage.no_swing", "the ball never leaves its rest position: no swing to fit"},
    {"usage.swing_too_short",
     "the points end before the swing turns back: too short a swing to fit"},
    {"usage.range_too_long",
     "the range reaches more than 100 s after the impact, farther than the fit follows the "
     "swing: give an earlier --to"},
    // The measurement file of --data and what is wrong with it.
    {"help.data", "read the measured values from a CSV file (- for standard input)"},
    {"help.data_column", "the file's column of the values, by its name or number"},
    {"help.data_kind", "what the file's values are: angle, x or y"},
    {"help.name_or_number", "NAME|N"},
    {"data.column_without_data", "--column: goes with --data"},
    {"data.kind_unknown", "--kind: '{}' is none of angle, x, y"},
    {"data.file_missing", "does not exist"},
    {"data.file_no_folder", "lies in no existing folder"},
    {"data.file_denied", "may not be read, or is no regular file"},
    {"data.file_unreadable", "cannot be read"},
    {"data.line", "line {}"},
    {"data.line_too_long", "line {} is longer than 64 KiB"},
    {"data.too_many_rows", "holds more than 1000000 measurements (line {})"},
    {"data.unclosed_quote", "line {}, column {}: the quote is not closed in '{}'"},
    {"data.not_a_number", "line {}, column {}: '{}' is not a number"},
    {"data.empty_field", "line {}, column {} is empty"},
    {"data.missing_field", "line {} has no column {}"},
    {"data.separator_unclear",
     "line {} holds both a tab and ';': say which separates the fields with --separator"},
    {"data.comma_unclear",
     "line {}: the comma may separate two fields or be a decimal comma: say --decimal-comma, or "
     "--separator ','"},
    {"data.comma_after_points",
     "line {}, column {}: '{}' has a decimal comma, but the numbers before it a decimal point "
     "(line {})"},
    {"data.point_after_commas",
     "line {}, column {}: '{}' has a decimal point, but the numbers before it a decimal comma "
     "(line {})"},
    {"data.no_rows", "holds no measurements"},
    {"data.no_column_named", "line {}: no column is named '{}'"},
    {"data.no_column_fits", "line {}: no column is named {}; say which with --column"},
    {"data.ambiguous_column", "line {}: the columns {} all fit; say which with --column"},
    {"data.column_beyond", "line {} has {} columns, so no column {}"},
    {"data.no_header",
     "the file has no header to say what was measured; say --kind angle|x|y, or --angle, --x or "
     "--y without a value"},
    {"data.name_says_no_kind",
     "line {}, column {}: the name '{}' does not say what was measured; say --kind angle|x|y, or "
     "--angle, --x or --y without a value"},
    {"data.kind_conflict",
     "line {}, column {}: the name '{}' says another kind than the one given"},
    // A value outside its physical range, computed as given unless --strict.
    {"warning.computed_as_given", "warning: {}; computed as given"},
    {"warning.more", "warning: {} more values outside their physical range"},
    {"warning.negative_speed", "{}: '{}' is a negative speed"},
    {"warning.negative_mass", "{}: '{}' is a negative mass"},
    {"warning.deflection_out_of_range", "{}: '{}' is a deflection outside 0 to 180 degrees"},
};
// clang-format on

namespace catalog = compiled::commands;

// Made while compiling, since it is constexpr, so the program builds nothing for it at its start.
// commandText passes the same sources, translations and pools along with this table; whoever
// changes the inputs here has to change that call too.
constexpr auto translated = namedTexts(sources, catalog::translations, catalog::pools);

// The text with each {} replaced, in order, by the next of the words.
template <typename Word>
std::string withWords(std::string_view text, Word next, Word end) {
    // The result is built from left to right and what was put in is not searched again, so braces
    // inside a word stay as they are. It takes two iterators because the callers hold their words
    // differently: one in an initializer_list of views, one in a vector of strings.
    std::string said;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a '{' directly followed by '}' is a place for a word; something like {name} passes
        // through unchanged. The length test keeps text[i + 1] inside the text when '{' is its
        // last character. Once the words run out, the remaining {} are copied as they stand: "{}:
        // {} is required" with the single word --ms gives "--ms: {} is required".
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && next != end) {
            // The condition above has just found next != end, which is what makes it right to read
            // the word here. Moving on at once gives the following {} the following word.
            said += *next++;
            // Steps over the '}', as the loop's own ++i steps only over the '{'. Without it "{}:
            // needs a value" with the word --vs would become "--vs}: needs a value".
            ++i;
        } else {
            said += text[i];
        }
    }
    // Words left over are dropped silently: a text with one {} and two words shows the first word
    // alone.
    return said;
}

}  // namespace

// The result is a view, not a copy. As it can be the name itself, for a name the table lacks, the
// caller has to keep the name's characters alive as long as it uses the result; CommandWords
// copies the text into a string of its own at once.
std::string_view commandText(std::string_view name, Language language) {
    // The prefix alone decides which table is asked, before any lookup. A text added to the
    // sources above under a name with this prefix would therefore not be found through this
    // function.
    if (name.starts_with(failureTextPrefix)) {
        return failureText(name, language);
    }
    // The sources, the table made from them and the catalog go in together, because a text may
    // come either from a translation or from the English source.
    return textNamed(sources, translated, catalog::translations, catalog::pools, name, language);
}

// The views in the list need to last only until the call returns, since withWords copies their
// characters into the new string. The same holds for name, even where the text looked up is the
// name itself.
std::string commandText(std::string_view name, Language language,
                        std::initializer_list<std::string_view> words) {
    return withWords(commandText(name, language), words.begin(), words.end());
}

// Takes finished strings, as CommandMessage::in has them after wording the nested messages. The
// filling is the same as for a list of views, so missing and surplus words are treated alike in
// both.
std::string commandText(std::string_view name, Language language,
                        const std::vector<std::string>& words) {
    return withWords(commandText(name, language), words.begin(), words.end());
}

// Leaves the part's name empty, which is how in() tells a word from a text of the table. The word
// is neither looked up nor searched for {}. Even an empty word adds a part, so empty() is then
// false although in() gives an empty string.
CommandMessage::CommandMessage(std::string word) {
    parts_.push_back(Part{std::move(word), {}, {}});
}

// The name is copied into the part, so the view has to last only for the call; the words are moved
// in. Nothing is looked up yet, so a misspelt name shows only when in() words the message. A plain
// string converts to a CommandMessage, so the words may mix strings with further texts.
CommandMessage CommandMessage::text(std::string_view name, std::vector<CommandMessage> words) {
    CommandMessage message;
    // The values follow the order of the fields in Part: word, name, words. The empty first one is
    // the word, which in() does not read when there is a name.
    message.parts_.push_back(Part{{}, std::string(name), std::move(words)});
    return message;
}

// Copies the other message's parts behind this one's, in their order, and puts nothing between
// them: a blank or a colon has to be a part itself or belong to one. operator+ uses this on its
// own copy of the left side, so its operands stay as they were.
CommandMessage& CommandMessage::operator+=(const CommandMessage& next) {
    parts_.insert(parts_.end(), next.parts_.begin(), next.parts_.end());
    return *this;
}

// The order of the parts is the order of the words on the line, and a message without parts gives
// an empty string. The nested messages go through this same function; the recursion ends at plain
// words and at texts that have no words of their own.
std::string CommandMessage::in(Language language) const {
    std::string said;
    for (const Part& part : parts_) {
        // A word skips the lookup, so an option's value that happens to read like the name of a
        // text is still said as it was typed.
        if (part.name.empty()) {
            said += part.word;
            continue;
        }
        // Inner messages are worded first because commandText fills in finished strings only. With
        // the table's English, usage.unknown_command with the word tabel becomes "unknown command
        // 'tabel'", and that string then fills the {} of message.usage_error, which begins
        // "kyvadlo: unknown command 'tabel'".
        std::vector<std::string> words;
        words.reserve(part.words.size());
        for (const CommandMessage& word : part.words) {
            // The language is handed down, so a text inside another is asked for in the same
            // language as the sentence around it.
            words.push_back(word.in(language));
        }
        // The strings were gathered in the order of part.words, and that is the order in which
        // they meet the {} places; a translation therefore has to keep its places in the same
        // order as the source.
        said += commandText(part.name, language, words);
    }
    return said;
}

// Joins the same two sets of names that commandText chooses between, so a text added to the table
// above appears here without further work.
std::vector<std::string_view> commandTextNames() {
    std::vector<std::string_view> names = failureTextNames();
    appendNames(names, sources);
    return names;
}

// The table's texts are marked TextPlace::commandLine, which sets them apart from the dialogue's,
// listed as TextPlace::screen with the columns they may take.
std::vector<TranslatableText> translatableCommandTexts() {
    std::vector<TranslatableText> all = translatableFailureTexts();
    appendTranslatable(all, sources, TextPlace::commandLine);
    return all;
}

}  // namespace kyvadlo
