/*
 * Fits a bullet speed to a table of tracked points and prints the report, with a picture if one is
 * asked for. run settles the options first, by way of request and the option groups, so that a
 * mistyped option is reported before the data is opened. computeFitReport then pulls the input
 * through a read callback and returns either a report or one of several kinds of problem. The
 * problems become exceptions that begin with the name of the input, and only a report reaches the
 * picture and the printer.
 */
#include "cli/FitCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/CommandErrors.h"
#include "cli/DataOptions.h"
#include "cli/OptionValues.h"
#include "plots/FitFigure.h"
#include "printer/FitResults.h"
#include "printer/Printer.h"
#include "real/RunTimeError.h"
#include "storage/ReadableFile.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

// Four decimals, so 0.85 becomes "0.8500 m". snprintf cuts a value too long for the buffer and
// does not write past its end.
std::string metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f m", value);
    return text;
}

// The words of --columns split at its commas, blanks around each dropped.
std::vector<std::string> wordsOf(const std::string& list) {
    // There is at least one word in the result: an empty list gives one empty word. An empty place
    // is kept as well, so "a,,b" gives "a", "" and "b" and the later words keep their positions.
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // After the last comma find returns npos, and npos - start is still at least the length
        // that is left, so substr takes the whole rest.
        std::string word = list.substr(start, comma - start);
        const std::size_t first = word.find_first_not_of(" \t");
        const std::size_t last = word.find_last_not_of(" \t");
        // A word of blanks only has no first character to start from; substr would throw on npos,
        // hence the empty word.
        words.push_back(first == std::string::npos ? "" : word.substr(first, last - first + 1));
        if (comma == std::string::npos) {
            return words;
        }
        // After a comma at the very end, start equals the size of the list, which substr allows:
        // "a," gives "a" and "".
        start = comma + 1;
    }
}

// The failures of the least squares itself: no number that looks like a
// result comes out of them, only the run-time error of an operation that
// has no valid result.
bool isComputationFailure(FitProblem problem) {
    return problem == FitProblem::noConvergence || problem == FitProblem::notFollowed ||
           problem == FitProblem::undetermined;
}

}  // namespace

// Which fields of the problem are read depends on its kind: the text for an unknown or repeated
// role, the line and value for a ball beyond reach. The result is only the part after a prefix,
// which request and run put in front. The empty message at the end is left for a value outside the
// listed kinds.
CommandMessage trackedProblemMessage(const TrackedProblem& p) {
    using K = TrackedProblemKind;
    const auto text = [](std::string_view name, std::vector<CommandMessage> words = {}) {
        return CommandMessage::text(name, std::move(words));
    };
    switch (p.kind) {
        case K::unknownRole:
            return text("usage.role_unknown", {shownField(p.text)});
        case K::repeatedRole:
            return text("usage.role_repeated", {shownField(p.text)});
        case K::incomplete:
            return text("usage.roles_incomplete");
        case K::mixed:
            return text("usage.roles_mixed");
        case K::noHeader:
            return text("usage.roles_unnamed");
        case K::beyondReach:
            return text("usage.ball_beyond_reach", {std::to_string(p.line), metres(p.value)});
    }
    return {};
}

// The "failure." texts belong to the same three problems that isComputationFailure picks out, and
// the "usage." texts to the others. A new problem has to be put on the same side in both places,
// or its words and its kind of exception will disagree.
CommandMessage fitProblemMessage(const FitPointsProblem& p) {
    const auto text = [](std::string_view name, std::vector<CommandMessage> words = {}) {
        return CommandMessage::text(name, std::move(words));
    };
    switch (p.problem) {
        case FitProblem::tooFewPoints:
            return text("usage.too_few_points", {std::to_string(fewestFitPoints)});
        case FitProblem::timeNotIncreasing:
            return text("usage.time_not_increasing", {std::to_string(p.line)});
        case FitProblem::noSwing:
            return text("usage.no_swing");
        case FitProblem::swingTooShort:
            return text("usage.swing_too_short");
        case FitProblem::rangeTooLong:
            return text("usage.range_too_long");
        case FitProblem::noConvergence:
            return text("failure.no_convergence");
        case FitProblem::notFollowed:
            return text("failure.not_followed");
        case FitProblem::undetermined:
            return text("failure.undetermined");
    }
    return {};
}

// Needs the option pointer that addOptions sets, and tells the truth only once the command line
// has been parsed.
bool FitCommand::TextOption::given() const {
    return option->count() != 0;
}

std::string FitCommand::summary() const {
    return words()("help.fit");
}

// The options are bound to the members by reference and filled during parsing, so the command has
// to stay at the same address from here until run.
void FitCommand::addOptions(CLI::App& command) {
    const CommandWords& text = words();
    // Keeps the returned option beside its text, because given asks the option and not the text
    // whether it was typed.
    const auto add = [&](TextOption& to, const char* name, std::string_view help,
                         const char* type) {
        to.option = command.add_option(name, to.text, text(help))->type_name(type);
    };
    command.add_option("--data", data_, text("help.fit_data"))
        ->type_name(text("help.file"))
        ->required();
    add(columns_, "--columns", "help.fit_columns", "ROLES");
    add(pivotX_, "--pivot-x", "help.fit_pivot_x", "X");
    add(pivotY_, "--pivot-y", "help.fit_pivot_y", "Y");
    command.add_flag("--y-down", yDown_, text("help.fit_y_down"));
    command.add_flag("--fit-drag", fitDrag_, text("help.fit_drag"));
    add(from_, "--from", "help.fit_from", "T");
    add(to_, "--to", "help.fit_to", "T");
    const char* u = "U";
    add(uMs_, "--u-ms", "help.u_ms", u);
    add(uMk_, "--u-mk", "help.u_mk", u);
    add(uR_, "--u-r", "help.u_r", u);
    add(uL_, "--u-l", "help.u_l", u);
    add(k_, "--k", "help.fit_k", "K");
    parameters_.addTo(command, text);
    output_.addTo(command, text);
    picture_.addTo(command, text);
}

// Turns the typed texts into numbers and checks what can be judged without the data. A value left
// out stays an empty optional where the fit must tell it from a typed zero.
FitRequest FitCommand::request() const {
    const auto number = [&](const TextOption& to, const char* name) -> std::optional<double> {
        if (!to.given()) {
            return std::nullopt;
        }
        return readOptionReal(name, to.text).value();
    };
    // Zero is accepted and a negative value refused. An option left out passes through as an empty
    // optional, not as an uncertainty of 0.
    const auto uncertainty = [&](const TextOption& to, const char* name) {
        const std::optional<double> value = number(to, name);
        if (value && *value < 0) {
            throw usageError("usage.negative_uncertainty", {name, to.text});
        }
        return value;
    };
    FitRequest r;
    // Has to come before the two defaults below, or a single typed coordinate would be paired
    // silently with a 0 for the other.
    if (pivotX_.given() != pivotY_.given()) {
        throw usageError("usage.pivots_together");
    }
    r.reading.geometry.pivotX = number(pivotX_, "--pivot-x").value_or(0.0);
    r.reading.geometry.pivotY = number(pivotY_, "--pivot-y").value_or(0.0);
    r.reading.geometry.yDown = yDown_;
    if (columns_.given()) {
        r.reading.columns = wordsOf(columns_.text);
        // The roles are tried here only for their problems, so that a mistake in them is blamed on
        // --columns and not on the data file. Just the four kinds that lie in the words themselves
        // are raised; anything else is left to the reading, which gets the words and not this
        // layout.
        const auto layout = layoutFromRoles(*r.reading.columns);
        if (const auto* problem = std::get_if<TrackedProblem>(&layout);
            problem && (problem->kind == TrackedProblemKind::unknownRole ||
                        problem->kind == TrackedProblemKind::repeatedRole ||
                        problem->kind == TrackedProblemKind::incomplete ||
                        problem->kind == TrackedProblemKind::mixed)) {
            throw UsageError{"--columns: " + trackedProblemMessage(*problem)};
        }
    }
    r.fit.fitDrag = fitDrag_;
    r.fit.from = number(from_, "--from");
    r.fit.to = number(to_, "--to");
    // Equal ends are refused too: --from 0.5 --to 0.5 leaves no stretch of time. With only one end
    // given there is nothing to compare.
    if (r.fit.from && r.fit.to && !(*r.fit.from < *r.fit.to)) {
        throw usageError("usage.from_not_before_to");
    }
    r.uncertainties.ms = uncertainty(uMs_, "--u-ms");
    r.uncertainties.mk = uncertainty(uMk_, "--u-mk");
    r.uncertainties.r = uncertainty(uR_, "--u-r");
    r.uncertainties.l = uncertainty(uL_, "--u-l");
    // Without --k the coverage factor keeps the value that FitRequest starts with.
    if (const std::optional<double> k = number(k_, "--k")) {
        if (!(*k > 0)) {
            throw usageError("usage.k_not_positive", {k_.text});
        }
        r.coverageFactor = *k;
    }
    return r;
}

void FitCommand::run(std::ostream& out) {
    FitRequest r = request();
    // Checked ahead of the fit, so that wrong picture options do not surface only after the
    // computation.
    picture_.check();
    const OutputStyle style = output_.resolve();
    r.reading.table = output_.tableSettings();
    r.parameters = parameters_.resolve(&warnings());
    const bool standardInput = data_ == "-";
    const CommandMessage name = "--data: " + fileNamed(data_) + ": ";
    FitOutcome outcome;
    try {
        ReadableFile file =
            standardInput ? ReadableFile::standardInput() : ReadableFile::openRegular(data_);
        // Any RunTimeError that leaves this block is worded as a failure of the file, with its
        // code kept for the exit.
        outcome = computeFitReport(
            [&](char* buffer, std::size_t size) { return file.read(buffer, size); }, r);
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, name + fileFailureMessage(e.code)};
    }
    if (const auto* problem = std::get_if<TableProblem>(&outcome)) {
        throw UsageError{name + tableProblemMessage(*problem, false)};
    }
    if (const auto* problem = std::get_if<TrackedProblem>(&outcome)) {
        throw UsageError{name + trackedProblemMessage(*problem)};
    }
    if (const auto* problem = std::get_if<FitPointsProblem>(&outcome)) {
        // A fit that ran and found no valid result ends as a run-time error; a problem with the
        // points or the chosen range ends as a usage error.
        if (isComputationFailure(problem->problem)) {
            throw CommandFailure{errc::invalidFloatingPointOperation,
                                 name + fitProblemMessage(*problem)};
        }
        throw UsageError{name + fitProblemMessage(*problem)};
    }
    // The three kinds of problem have thrown by now, so the report is what remains. A further
    // alternative in FitOutcome needs its own branch above, or std::get throws here.
    const FitReport& report = std::get<FitReport>(outcome);
    // The picture goes first: if it cannot be written, the exception leaves before any result is
    // printed.
    if (picture_.wanted()) {
        picture_.write(fitFigure(report, words().language()));
    }
    printResults(out, fitResults(report, edition()), style);
}

}  // namespace kyvadlo
