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

namespace kyvadlo {

namespace {

std::string lineText(std::size_t line, Language language) {
    return pick(language, "line ", "radek ") + std::to_string(line);
}

std::string metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f m", value);
    return text;
}

// The words of --columns split at its commas, blanks around each dropped.
std::vector<std::string> wordsOf(const std::string& list) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        std::string word = list.substr(start, comma - start);
        const std::size_t first = word.find_first_not_of(" \t");
        const std::size_t last = word.find_last_not_of(" \t");
        words.push_back(first == std::string::npos ? "" : word.substr(first, last - first + 1));
        if (comma == std::string::npos) {
            return words;
        }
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

std::string trackedProblemText(const TrackedProblem& p, Language language) {
    using K = TrackedProblemKind;
    switch (p.kind) {
        case K::unknownRole:
            return "'" + shownField(p.text) + "' " +
                   pick(language, "is none of t, time, x, y, angle, theta",
                        "neni zadne z t, time, x, y, angle, theta");
        case K::repeatedRole:
            return "'" + shownField(p.text) + "' " +
                   pick(language, "is given twice", "je zadano dvakrat");
        case K::incomplete:
            return pick(language,
                        "the columns give no time with x and y or with an angle: name them t, x, "
                        "y or t, angle, or say which they are with --columns",
                        "sloupce neobsahuji cas s x a y nebo s uhlem: pojmenujte je t, x, y nebo "
                        "t, angle, nebo je urcete volbou --columns");
        case K::mixed:
            return pick(language,
                        "the columns give both x, y and an angle: say which to fit with --columns",
                        "sloupce obsahuji x, y i uhel: ktere prolozit, urcete volbou --columns");
        case K::noHeader:
            return pick(language,
                        "the file names no columns: say which they are with --columns t,x,y or "
                        "--columns t,angle",
                        "soubor sloupce nepojmenovava: urcete je volbou --columns t,x,y nebo "
                        "--columns t,angle");
        case K::beyondReach:
            return lineText(p.line, language) +
                   pick(language, ": the ball lies ", ": koule lezi ") + metres(p.value) +
                   pick(language,
                        " from the pivot, farther than the cord and the ball's radius reach; "
                        "check --pivot-x, --pivot-y and --y-down",
                        " od zavesu, dal nez dosahne zaves s polomerem koule; zkontrolujte "
                        "--pivot-x, --pivot-y a --y-down");
    }
    return {};
}

std::string fitProblemText(const FitPointsProblem& p, Language language) {
    switch (p.problem) {
        case FitProblem::tooFewPoints:
            return pick(language, "fewer than ", "mene nez ") + std::to_string(fewestFitPoints) +
                   pick(language, " points to fit in the range", " bodu k prolozeni v rozsahu");
        case FitProblem::timeNotIncreasing:
            return lineText(p.line, language) +
                   pick(language, ": the time is not later than on the line before",
                        ": cas neni pozdejsi nez na predchozim radku");
        case FitProblem::noSwing:
            return pick(language, "the ball never leaves its rest position: no swing to fit",
                        "koule neopusti klidovou polohu: neni co prolozit");
        case FitProblem::swingTooShort:
            return pick(language,
                        "the points end before the swing turns back: too short a swing to fit",
                        "body konci driv, nez se kyv obrati: kyv je na prolozeni prilis kratky");
        case FitProblem::rangeTooLong:
            return pick(language,
                        "the range reaches more than 100 s after the impact, farther than the "
                        "fit follows the swing: give an earlier --to",
                        "rozsah saha vic nez 100 s za naraz, dal, nez fit kyv sleduje: zadejte "
                        "drivejsi --to");
        case FitProblem::noConvergence:
            return pick(language, "the fit does not converge", "prolozeni nekonverguje");
        case FitProblem::notFollowed:
            return pick(language,
                        "no swing of this pendulum follows the points (the residuals exceed a "
                        "fifth of the largest deflection): are these the ball's columns?",
                        "zadny kyv tohoto kyvadla body nesleduje (odchylky presahuji petinu "
                        "nejvetsi vychylky): jsou to sloupce koule?");
        case FitProblem::undetermined:
            return pick(language, "the points do not determine the speed and the impact time",
                        "body neurcuji rychlost a cas narazu");
    }
    return {};
}

bool FitCommand::TextOption::given() const {
    return option->count() != 0;
}

std::string FitCommand::summary(Language language) const {
    return pick(language, "the bullet speed fitted to a swing tracked in a video",
                "rychlost strely prolozenim kyvu sledovaneho na videu");
}

void FitCommand::addOptions(CLI::App& command, Language language) {
    const auto add = [&](TextOption& to, const char* name, const char* english, const char* czech,
                         const char* type) {
        to.option =
            command.add_option(name, to.text, pick(language, english, czech))->type_name(type);
    };
    command
        .add_option("--data", data_,
                    pick(language,
                         "the tracked swing: a CSV of t (s) with x, y (m) or the angle (degrees), "
                         "- for standard input",
                         "sledovany kyv: CSV s t (s) a x, y (m) nebo uhlem (stupne), - pro "
                         "standardni vstup"))
        ->type_name(pick(language, "FILE", "SOUBOR"))
        ->required();
    add(columns_, "--columns", "what the file's columns are, in order: t,x,y or t,angle",
        "co jsou sloupce souboru, v poradi: t,x,y nebo t,angle", "ROLES");
    add(pivotX_, "--pivot-x", "x of the suspension point in the file's coordinates, m",
        "x zavesu v souradnicich souboru, m", "X");
    add(pivotY_, "--pivot-y", "y of the suspension point in the file's coordinates, m",
        "y zavesu v souradnicich souboru, m", "Y");
    command.add_flag("--y-down", yDown_,
                     pick(language, "the file's y grows downwards", "y souboru roste dolu"));
    command.add_flag(
        "--fit-drag", fitDrag_,
        pick(language, "fit the drag coefficient b too", "prolozit i koeficient odporu b"));
    add(from_, "--from", "fit the points from this time on, s", "prolozit body od tohoto casu, s",
        "T");
    add(to_, "--to", "fit the points up to this time, s (default: the first swing out and back)",
        "prolozit body do tohoto casu, s (jinak prvni kyv tam a zpet)", "T");
    const char* u = "U";
    add(uMs_, "--u-ms", "standard uncertainty of ms, kg", "standardni nejistota ms, kg", u);
    add(uMk_, "--u-mk", "standard uncertainty of mk, kg", "standardni nejistota mk, kg", u);
    add(uR_, "--u-r", "standard uncertainty of r, m", "standardni nejistota r, m", u);
    add(uL_, "--u-l", "standard uncertainty of l, m", "standardni nejistota l, m", u);
    add(k_, "--k", "coverage factor of the expanded uncertainty (default 2)",
        "koeficient rozsireni nejistoty (jinak 2)", "K");
    parameters_.addTo(command, language);
    output_.addTo(command, language);
    picture_.addTo(command, language);
}

FitRequest FitCommand::request(Language language) const {
    const auto number = [&](const TextOption& to, const char* name) -> std::optional<double> {
        if (!to.given()) {
            return std::nullopt;
        }
        return readOptionReal(name, to.text, language).value();
    };
    const auto uncertainty = [&](const TextOption& to, const char* name) {
        const std::optional<double> value = number(to, name);
        if (value && *value < 0) {
            throw UsageError{std::string(name) + ": '" + to.text + "' " +
                             pick(language, "is negative", "je zaporna")};
        }
        return value;
    };
    FitRequest r;
    if (pivotX_.given() != pivotY_.given()) {
        throw UsageError{pick(language, "--pivot-x and --pivot-y go together",
                              "--pivot-x a --pivot-y patri k sobe")};
    }
    r.reading.geometry.pivotX = number(pivotX_, "--pivot-x").value_or(0.0);
    r.reading.geometry.pivotY = number(pivotY_, "--pivot-y").value_or(0.0);
    r.reading.geometry.yDown = yDown_;
    if (columns_.given()) {
        r.reading.columns = wordsOf(columns_.text);
        const auto layout = layoutFromRoles(*r.reading.columns);
        if (const auto* problem = std::get_if<TrackedProblem>(&layout);
            problem && (problem->kind == TrackedProblemKind::unknownRole ||
                        problem->kind == TrackedProblemKind::repeatedRole ||
                        problem->kind == TrackedProblemKind::incomplete ||
                        problem->kind == TrackedProblemKind::mixed)) {
            throw UsageError{"--columns: " + trackedProblemText(*problem, language)};
        }
    }
    r.fit.fitDrag = fitDrag_;
    r.fit.from = number(from_, "--from");
    r.fit.to = number(to_, "--to");
    if (r.fit.from && r.fit.to && !(*r.fit.from < *r.fit.to)) {
        throw UsageError{pick(language, "--from: not before --to", "--from: neni pred --to")};
    }
    r.uncertainties.ms = uncertainty(uMs_, "--u-ms");
    r.uncertainties.mk = uncertainty(uMk_, "--u-mk");
    r.uncertainties.r = uncertainty(uR_, "--u-r");
    r.uncertainties.l = uncertainty(uL_, "--u-l");
    if (const std::optional<double> k = number(k_, "--k")) {
        if (!(*k > 0)) {
            throw UsageError{"--k: '" + k_.text + "' " +
                             pick(language, "is not positive", "neni kladne")};
        }
        r.coverageFactor = *k;
    }
    return r;
}

void FitCommand::run(std::ostream& out, Language language) {
    FitRequest r = request(language);
    picture_.check(language);
    const OutputStyle style = output_.resolve(language);
    r.reading.table = output_.tableSettings(language);
    r.parameters = parameters_.resolve(language, &warnings());
    const bool standardInput = data_ == "-";
    const std::string name =
        "--data: " +
        (standardInput ? pick(language, "standard input", "standardni vstup") : shownField(data_));
    FitOutcome outcome;
    try {
        ReadableFile file =
            standardInput ? ReadableFile::standardInput() : ReadableFile::openRegular(data_);
        outcome = computeFitReport(
            [&](char* buffer, std::size_t size) { return file.read(buffer, size); }, r);
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, name + ": " + fileFailureText(e.code, language)};
    }
    if (const auto* problem = std::get_if<TableProblem>(&outcome)) {
        throw UsageError{name + ": " + tableProblemText(*problem, false, language)};
    }
    if (const auto* problem = std::get_if<TrackedProblem>(&outcome)) {
        throw UsageError{name + ": " + trackedProblemText(*problem, language)};
    }
    if (const auto* problem = std::get_if<FitPointsProblem>(&outcome)) {
        if (isComputationFailure(problem->problem)) {
            throw CommandFailure{errc::invalidFloatingPointOperation,
                                 name + ": " + fitProblemText(*problem, language)};
        }
        throw UsageError{name + ": " + fitProblemText(*problem, language)};
    }
    const FitReport& report = std::get<FitReport>(outcome);
    if (picture_.wanted()) {
        picture_.write(fitFigure(report, language), language);
    }
    printResults(out, fitResults(report, edition()), style);
}

}  // namespace kyvadlo
