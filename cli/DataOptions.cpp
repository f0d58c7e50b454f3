#include "cli/DataOptions.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>

#include "cli/CommandErrors.h"
#include "real/RunTimeError.h"
#include "storage/ReadableFile.h"

namespace kyvadlo {

namespace {

const char* kindName(Measured kind) {
    return measuredName(kind);
}

std::string lineText(std::size_t line, Language language) {
    return pick(language, "line ", "řádek ") + std::to_string(line);
}

std::string placeText(const TableProblem& p, Language language) {
    return lineText(p.line, language) + pick(language, ", column ", ", sloupec ") +
           std::to_string(p.column);
}

std::string quoted(const std::string& field) {
    return "'" + shownField(field) + "'";
}

}  // namespace

std::string fileFailureText(int code, Language language) {
    switch (code) {
        case errc::fileNotFound:
            return pick(language, "does not exist", "neexistuje");
        case errc::pathNotFound:
            return pick(language, "lies in no existing folder", "neleží v žádné složce");
        case errc::accessDenied:
            return pick(language, "may not be read, or is no regular file",
                        "nelze číst (přístup odepřen), nebo není obyčejný soubor");
        default:
            return pick(language, "cannot be read", "nelze přečíst");
    }
}

std::string shownField(const std::string& field) {
    std::string shown;
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", u);
            shown += hex.data();
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string tableProblemText(const TableProblem& p, bool columnGiven, Language language) {
    using K = TableProblemKind;
    switch (p.kind) {
        case K::lineTooLong:
            return lineText(p.line, language) +
                   pick(language, " is longer than 64 KiB", " je delší než 64 KiB");
        case K::tooManyRows:
            return pick(language, "holds more than 1000000 measurements (",
                        "obsahuje více než 1000000 měření (") +
                   lineText(p.line, language) + ")";
        case K::unclosedQuote:
            return placeText(p, language) + ": " +
                   pick(language, "the quote is not closed in ", "neuzavřená uvozovka v ") +
                   quoted(p.field);
        case K::notANumber:
            return placeText(p, language) + ": " + quoted(p.field) +
                   pick(language, " is not a number", " není číslo");
        case K::emptyField:
            return placeText(p, language) + pick(language, " is empty", " je prázdný");
        case K::missingField:
            return lineText(p.line, language) +
                   pick(language, " has no column ", " nemá sloupec ") + std::to_string(p.column);
        case K::separatorUnclear:
            return lineText(p.line, language) +
                   pick(language,
                        " holds both a tab and ';': say which separates the fields with "
                        "--separator",
                        " obsahuje tabulátor i ';': oddělovač polí určete volbou --separator");
        case K::commaUnclear:
            return lineText(p.line, language) +
                   pick(language,
                        ": the comma may separate two fields or be a decimal comma: say "
                        "--decimal-comma, or --separator ','",
                        ": čárka může oddělovat dvě pole nebo být desetinnou čárkou: zadejte "
                        "--decimal-comma, nebo --separator ','");
        case K::markConflict: {
            const bool comma = p.field.find(',') != std::string::npos;
            std::string text =
                placeText(p, language) + ": " + quoted(p.field) +
                pick(language, comma ? " has a decimal comma, but " : " has a decimal point, but ",
                     comma ? " má desetinnou čárku, ale " : " má desetinnou tečku, ale ");
            return text +
                   pick(language,
                        comma ? "the numbers before it a decimal point ("
                              : "the numbers before it a decimal comma (",
                        comma ? "čísla před ním desetinnou tečku ("
                              : "čísla před ním desetinnou čárku (") +
                   lineText(p.markLine, language) + ")";
        }
        case K::noRows:
            return pick(language, "holds no measurements", "neobsahuje žádná měření");
        case K::noColumn:
            if (columnGiven) {
                return lineText(p.line, language) +
                       pick(language, ": no column is named ", ": žádný sloupec se nejmenuje ") +
                       quoted(p.field);
            }
            return lineText(p.line, language) +
                   pick(language, ": no column is named ", ": žádný sloupec se nejmenuje ") +
                   p.field +
                   pick(language, "; say which with --column", "; vyberte jej volbou --column");
        case K::ambiguousColumn:
            return lineText(p.line, language) + pick(language, ": the columns ", ": sloupce ") +
                   shownField(p.field) +
                   pick(language, " all fit; say which with --column",
                        " se všechny hodí; vyberte jeden volbou --column");
        case K::columnBeyond:
            return lineText(p.line, language) + pick(language, " has ", " má ") +
                   std::to_string(p.column) +
                   pick(language, " columns, so no column ", " sloupců, sloupec ") +
                   shownField(p.field) + pick(language, "", " tedy nemá");
        case K::noKind:
            return (p.field.empty()
                        ? pick(language, "the file has no header to say what was measured",
                               "soubor nemá záhlaví, které by říkalo, co bylo měřeno")
                        : placeText(p, language) + pick(language, ": the name ", ": název ") +
                              quoted(p.field) +
                              pick(language, " does not say what was measured",
                                   " neříká, co bylo měřeno")) +
                   pick(language, "; say --kind angle|x|y, or --angle, --x or --y without a value",
                        "; zadejte --kind angle|x|y, nebo --angle, --x či --y bez hodnoty");
        case K::kindConflict:
            return placeText(p, language) + pick(language, ": the name ", ": název ") +
                   quoted(p.field) +
                   pick(language, " says another kind than the one given",
                        " říká jiný druh měření, než jaký je zadán");
    }
    return {};
}

void DataOptions::addTo(CLI::App& command, Language language) {
    pathOption_ =
        command
            .add_option(
                "--data", path_,
                pick(language, "read the measured values from a CSV file (- for standard input)",
                     "naměřené hodnoty načíst ze souboru CSV (- pro standardní vstup)"))
            ->type_name(pick(language, "FILE", "SOUBOR"));
    columnOption_ =
        command
            .add_option("--column", column_,
                        pick(language, "the file's column of the values, by its name or number",
                             "sloupec souboru s hodnotami, názvem nebo číslem"))
            ->type_name(pick(language, "NAME|N", "NÁZEV|N"));
    kindOption_ = command
                      .add_option("--kind", kind_,
                                  pick(language, "what the file's values are: angle, x or y",
                                       "co jsou hodnoty souboru: angle, x nebo y"))
                      ->type_name("angle|x|y");
}

bool DataOptions::given() const {
    return pathOption_->count() != 0;
}

std::optional<Measured> DataOptions::kind(Language language) const {
    if (columnOption_->count() != 0 && !given()) {
        throw UsageError{pick(language, "--column: goes with --data", "--column: patří k --data")};
    }
    if (kindOption_->count() == 0) {
        return std::nullopt;
    }
    for (const Measured kind : {Measured::angle, Measured::x, Measured::y}) {
        if (kind_ == kindName(kind)) {
            return kind;
        }
    }
    throw UsageError{"--kind: '" + kind_ + "' " +
                     pick(language, "is none of angle, x, y", "není žádná z možností angle, x, y")};
}

std::string DataOptions::place(std::size_t line, Language language) const {
    const std::string name =
        path_ == "-" ? pick(language, "standard input", "standardní vstup") : path_;
    return "--data: " + shownField(name) + ", " + lineText(line, language);
}

SpeedData DataOptions::read(std::optional<Measured> kind, const TableSettings& settings,
                            Language language) const {
    const bool standardInput = path_ == "-";
    const std::string name =
        standardInput ? pick(language, "standard input", "standardní vstup") : path_;
    SpeedDataRequest request{kind, std::nullopt};
    if (columnOption_->count() != 0) {
        request.column = column_;
    }
    SpeedData data;
    try {
        ReadableFile file =
            standardInput ? ReadableFile::standardInput() : ReadableFile::openRegular(path_);
        data =
            readSpeedData([&](char* buffer, std::size_t size) { return file.read(buffer, size); },
                          settings, request);
    } catch (const RunTimeError& e) {
        throw CommandFailure{
            e.code, "--data: " + shownField(name) + ": " + fileFailureText(e.code, language)};
    }
    if (data.reading.problem) {
        throw UsageError{
            "--data: " + shownField(name) + ": " +
            tableProblemText(*data.reading.problem, request.column.has_value(), language)};
    }
    return data;
}

}  // namespace kyvadlo
