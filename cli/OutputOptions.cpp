/*
 * Declares the two output options and turns their text into an OutputStyle. Parsing stores the raw
 * strings, and resolve checks them afterwards, so the error messages can be in the user's
 * language.
 */
#include "cli/OutputOptions.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <string_view>

#include "cli/CommandErrors.h"

namespace kyvadlo {

namespace {

// A separator must not occur in the numbers or the line ends of the output.
bool isUsableSeparator(std::string_view s) {
    // One byte exactly, so an empty text and a character of several bytes in UTF-8 are both
    // refused.
    if (s.size() != 1) {
        return false;
    }
    // Nor in the names of the header: no letters, digits or underscores.
    const unsigned char c = static_cast<unsigned char>(s[0]);
    // A number such as -1.5e-05 uses digits, a letter, point and minus, and splitting at one of
    // these would cut it. std::isalnum needs the unsigned value, since a negative char is
    // undefined for it.
    if (std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '+' || c == '"') {
        return false;
    }
    // Tab or printable ASCII, space included; line feed and carriage return fall outside.
    return c == '\t' || (c >= 32 && c < 127);
}

}  // namespace

// default_str only sets the default shown in the help; the working defaults are the initial values
// of format_ and separator_, so both places have to agree.
void OutputOptions::addTo(CLI::App& command, Language language) {
    command
        .add_option("--format", format_,
                    pick(language, "the form of the results: text, csv or json",
                         "podoba vysledku: text, csv nebo json"))
        ->type_name("text|csv|json")
        ->default_str("text");
    command
        .add_option(
            "--separator", separator_,
            pick(language, "the field separator of csv, e.g. ';'", "oddelovac poli csv, napr. ';'"))
        ->type_name(pick(language, "CHAR", "ZNAK"))
        ->default_str(",");
}

OutputStyle OutputOptions::resolve(Language language) const {
    OutputStyle style;
    if (format_ == "text") {
        style.format = OutputFormat::text;
    } else if (format_ == "csv") {
        style.format = OutputFormat::csv;
    } else if (format_ == "json") {
        style.format = OutputFormat::json;
    } else {
        throw UsageError{
            "--format: '" + format_ + "' " +
            pick(language, "is none of text, csv, json", "neni zadna z moznosti text, csv, json")};
    }
    // The separator is checked for every format, so a bad one is an error with text and json too.
    if (!isUsableSeparator(separator_)) {
        throw UsageError{"--separator: '" + separator_ + "' " +
                         pick(language,
                              "is not one character that cannot be part of a number or a name",
                              "neni jeden znak, ktery nemuze byt soucasti cisla ani nazvu")};
    }
    style.separator = separator_[0];
    return style;
}

}  // namespace kyvadlo
