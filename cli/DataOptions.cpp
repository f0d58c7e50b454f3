/*
 * Takes a data file's options from the command line, reads the measured values through them and
 * words what goes wrong. addTo must come first, because it sets the option pointers that the other
 * steps ask whether an option was given. After the parse, kind checks the choice of options, and
 * read opens the source and hands its bytes to readSpeedData. Failures to open or read end with
 * their run-time code, while problems in the table's contents become usage errors.
 */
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

std::string number(std::size_t n) {
    return std::to_string(n);
}

}  // namespace

CommandMessage fileFailureMessage(int code) {
    switch (code) {
        case errc::fileNotFound:
            return CommandMessage::text("data.file_missing");
        case errc::pathNotFound:
            return CommandMessage::text("data.file_no_folder");
        case errc::accessDenied:
            return CommandMessage::text("data.file_denied");
        // Other codes, such as one from a read that fails midway, share this general text, so
        // there is a message for every code.
        default:
            return CommandMessage::text("data.file_unreadable");
    }
}

CommandMessage fileNamed(const std::string& path) {
    return path == "-" ? CommandMessage::text("message.standard_input")
                       : CommandMessage(shownField(path));
}

std::string shownField(const std::string& field) {
    std::string shown;
    for (const char c : field) {
        // Without the cast, a plain char that is signed would make the bytes of UTF-8 letters
        // negative, thus below 32, and they would be escaped too.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            std::array<char, 8> hex{};
            // A tab, byte 9, becomes \x09: four characters and the closing zero, which fit in the
            // eight.
            std::snprintf(hex.data(), hex.size(), "\\x%02X", u);
            shown += hex.data();
        } else {
            shown += c;
        }
    }
    return shown;
}

CommandMessage tableProblemMessage(const TableProblem& p, bool columnGiven) {
    using K = TableProblemKind;
    const auto said = [](std::string_view name, std::vector<CommandMessage> words) {
        return CommandMessage::text(name, std::move(words));
    };
    const std::string line = number(p.line);
    const std::string column = number(p.column);
    const std::string field = shownField(p.field);
    switch (p.kind) {
        case K::lineTooLong:
            return said("data.line_too_long", {line});
        case K::tooManyRows:
            return said("data.too_many_rows", {line});
        case K::unclosedQuote:
            return said("data.unclosed_quote", {line, column, field});
        case K::notANumber:
            return said("data.not_a_number", {line, column, field});
        case K::emptyField:
            return said("data.empty_field", {line, column});
        case K::missingField:
            return said("data.missing_field", {line, column});
        case K::separatorUnclear:
            return said("data.separator_unclear", {line});
        case K::commaUnclear:
            return said("data.comma_unclear", {line});
        case K::markConflict: {
            // The field itself tells which mark came second: 3,5 holds a comma, so the text is the
            // one for a comma after points, and markLine gives the other line to name.
            const bool comma = p.field.find(',') != std::string::npos;
            return said(comma ? "data.comma_after_points" : "data.point_after_commas",
                        {line, column, field, number(p.markLine)});
        }
        case K::noRows:
            return said("data.no_rows", {});
        case K::noColumn:
            // Without a column given, the field lists the names looked for.
            return columnGiven ? said("data.no_column_named", {line, field})
                               : said("data.no_column_fits", {line, p.field});
        case K::ambiguousColumn:
            return said("data.ambiguous_column", {line, field});
        case K::columnBeyond:
            return said("data.column_beyond", {line, column, field});
        case K::noKind:
            return p.field.empty() ? said("data.no_header", {})
                                   : said("data.name_says_no_kind", {line, column, field});
        case K::kindConflict:
            return said("data.kind_conflict", {line, column, field});
    }
    return {};
}

void DataOptions::addTo(CLI::App& command, const CommandWords& words) {
    pathOption_ =
        command.add_option("--data", path_, words("help.data"))->type_name(words("help.file"));
    columnOption_ = command.add_option("--column", column_, words("help.data_column"))
                        ->type_name(words("help.name_or_number"));
    kindOption_ =
        command.add_option("--kind", kind_, words("help.data_kind"))->type_name("angle|x|y");
}

bool DataOptions::given() const {
    return pathOption_->count() != 0;
}

std::optional<Measured> DataOptions::kind() const {
    // Checked before the early return below, so that --column without --data is refused even when
    // --kind is absent.
    if (columnOption_->count() != 0 && !given()) {
        throw usageError("data.column_without_data");
    }
    if (kindOption_->count() == 0) {
        return std::nullopt;
    }
    // The parser puts no check on --kind, so its value is compared here, exactly and with case,
    // against the name of each kind.
    for (const Measured kind : {Measured::angle, Measured::x, Measured::y}) {
        if (kind_ == kindName(kind)) {
            return kind;
        }
    }
    throw usageError("data.kind_unknown", {kind_});
}

CommandMessage DataOptions::place(std::size_t line) const {
    return "--data: " + fileNamed(path_) + ", " + CommandMessage::text("data.line", {number(line)});
}

// The kind comes from the caller and not from kind_, so a caller that wants --kind obeyed has to
// pass on what kind() gave.
SpeedData DataOptions::read(std::optional<Measured> kind, const TableSettings& settings) const {
    const bool standardInput = path_ == "-";
    const CommandMessage name = "--data: " + fileNamed(path_) + ": ";
    SpeedDataRequest request{kind, std::nullopt};
    // The column stays unset unless the user gave one; the same fact later picks the wording for a
    // column that is not found.
    if (columnOption_->count() != 0) {
        request.column = column_;
    }
    SpeedData data;
    // Opening and reading both stand inside the try, since either may throw a RunTimeError; the
    // file closes over no data, as the values are moved out to data.
    try {
        ReadableFile file =
            standardInput ? ReadableFile::standardInput() : ReadableFile::openRegular(path_);
        data =
            readSpeedData([&](char* buffer, std::size_t size) { return file.read(buffer, size); },
                          settings, request);
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, name + fileFailureMessage(e.code)};
    }
    // A table that cannot be used comes back as a value and not as an exception, so it must be
    // looked at before data is returned.
    if (data.reading.problem) {
        throw UsageError{name +
                         tableProblemMessage(*data.reading.problem, request.column.has_value())};
    }
    return data;
}

}  // namespace kyvadlo
