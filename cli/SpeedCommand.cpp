/*
 * Turns measured deflections, typed as options or read from a data file, into one speed report,
 * which is then printed, drawn or both. addOptions ties the members to the command line and has to
 * come before run, which works on the texts that parsing left in them. run first settles which
 * kind was measured and where the values come from, then gathers values, uncertainties and
 * parameters, and computes once for both kinds of output. Numbers stay text until run reads them,
 * so an error can name the option and quote what was typed.
 */
#include "cli/SpeedCommand.h"

#include <CLI/CLI.hpp>
#include <array>

#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "plots/SpeedFigure.h"
#include "printer/Printer.h"
#include "printer/SpeedResults.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

// The option that gives the values of a measured kind.
const char* valuesOption(Measured measured) {
    switch (measured) {
        case Measured::angle:
            return "--angle";
        case Measured::x:
            return "--x";
        case Measured::y:
            return "--y";
    }
    return "";
}

}  // namespace

bool SpeedCommand::TextOption::given() const {
    return option->count() != 0;
}

bool SpeedCommand::ListOption::given() const {
    return option->count() != 0;
}

// The option given without a value leaves one empty text.
bool SpeedCommand::ListOption::hasValues() const {
    // Every text is looked at because the option may be repeated: a bare --x leaves only an empty
    // text and yields false, while a later --x with a value makes it true.
    for (const std::string& text : texts) {
        if (!text.empty()) {
            return true;
        }
    }
    return false;
}

std::string SpeedCommand::summary() const {
    return words()("help.speed_command");
}

void SpeedCommand::addOptions(CLI::App& command) {
    const CommandWords& text = words();
    command_ = &command;
    // CLI11 keeps a reference to the text and fills it while parsing, so this object must stay in
    // place from here until run. The returned option is kept for given(), which tells an option
    // left out from one given.
    const auto add = [&](TextOption& to, const char* name, std::string_view help,
                         const char* type) {
        to.option = command.add_option(name, to.text, text(help))->type_name(type);
    };
    // expected(0, 1) lets the option stand alone, to name only the kind, and TakeAll gathers the
    // values of repeated options instead of refusing them.
    const auto addList = [&](ListOption& lo, const char* name, std::string_view help) {
        lo.option = command.add_option(name, lo.texts, text(help))
                        ->type_name(text("help.list"))
                        ->expected(0, 1)
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    addList(angle_, "--angle", "help.angle");
    addList(x_, "--x", "help.x");
    addList(y_, "--y", "help.y");
    data_.addTo(command, text);
    const char* u = "U";
    add(uAngle_, "--u-angle", "help.u_angle", u);
    add(uX_, "--u-x", "help.u_x", u);
    add(uY_, "--u-y", "help.u_y", u);
    add(uMs_, "--u-ms", "help.u_ms", u);
    add(uMk_, "--u-mk", "help.u_mk", u);
    add(uR_, "--u-r", "help.u_r", u);
    add(uL_, "--u-l", "help.u_l", u);
    add(k_, "--k", "help.k", "K");
    command.add_flag("--summary", summary_, text("help.summary"));
    parameters_.addTo(command, text);
    output_.addTo(command, text);
    picture_.addTo(command, text);
}

std::optional<Measured> SpeedCommand::namedKind() const {
    // Presence counts here, not values: a bare --angle next to --x 5 is already two kinds and is
    // refused.
    const int given = static_cast<int>(angle_.given()) + static_cast<int>(x_.given()) +
                      static_cast<int>(y_.given());
    if (given > 1) {
        throw usageError("usage.one_kind_only");
    }
    const std::optional<Measured> kind = data_.kind();
    if (given == 0) {
        return kind;
    }
    // Exactly one of the three was given at this point, so --y is what remains when the first two
    // were not.
    const Measured named = angle_.given() ? Measured::angle
                           : x_.given()   ? Measured::x
                                          : Measured::y;
    // Naming the kind twice is accepted as long as both agree.
    if (kind && *kind != named) {
        throw usageError("usage.kind_is_not", {measuredName(*kind), valuesOption(named)});
    }
    return named;
}

const SpeedCommand::ListOption& SpeedCommand::valuesOf(Measured measured) const {
    switch (measured) {
        case Measured::angle:
            return angle_;
        case Measured::x:
            return x_;
        case Measured::y:
            break;
    }
    return y_;
}

InputUncertainties SpeedCommand::uncertainties(Measured measured) const {
    // An option left out gives an empty optional, which keeps it distinct from an uncertainty of
    // 0, a value that is accepted.
    const auto read = [&](const TextOption& to, const char* name) -> std::optional<double> {
        if (!to.given()) {
            return std::nullopt;
        }
        const double value = readOptionReal(name, to.text).value();
        if (value < 0) {
            throw usageError("usage.negative_uncertainty", {name, to.text});
        }
        return value;
    };
    const std::array<std::pair<const TextOption*, Measured>, 3> ofValues{
        {{&uAngle_, Measured::angle}, {&uX_, Measured::x}, {&uY_, Measured::y}}};
    InputUncertainties u;
    for (const auto& [to, kind] : ofValues) {
        const std::string name = std::string("--u-") + measuredName(kind);
        // An uncertainty of another kind is refused rather than ignored: with --x 12 --u-angle 0.5
        // the loop stops at --u-angle, since the measured kind is x.
        if (to->given() && kind != measured) {
            throw usageError("usage.uncertainty_goes_with",
                             {name, valuesOption(kind), valuesOption(measured)});
        }
        // Exactly one of the three entries matches, so u.measured is set at most once, and stays
        // empty if its option was not given.
        if (kind == measured) {
            u.measured = read(*to, name.c_str());
        }
    }
    u.ms = read(uMs_, "--u-ms");
    u.mk = read(uMk_, "--u-mk");
    u.r = read(uR_, "--u-r");
    u.l = read(uL_, "--u-l");
    return u;
}

void SpeedCommand::run(std::ostream& out) {
    const std::optional<Measured> named = namedKind();
    // The test of named comes first because the kind may be absent, and only a present one may be
    // dereferenced.
    const bool typed = named && valuesOf(*named).hasValues();
    // Exactly one source of values must remain after these two checks. A bare --x beside --data
    // passes, as it only names the kind; a bare --x alone ends in usage.no_values.
    if (data_.given() && typed) {
        throw usageError("usage.data_or_values");
    }
    if (!data_.given() && !typed) {
        throw usageError("usage.no_values");
    }
    // Output and picture options are checked before any data is read, so a mistake in them ends
    // the command without that work.
    const OutputStyle style = output_.resolve();
    picture_.check();
    Measured measured = Measured::angle;
    std::vector<Real> measuredValues;
    if (data_.given()) {
        // The kind named on the command line, possibly none, goes into the reading, and the kind
        // used from here on is the one that comes back.
        const SpeedData data = data_.read(named, output_.tableSettings());
        measured = *data.kind;
        const Table& table = data.reading.table;
        for (std::size_t i = 0; i < table.rows(); ++i) {
            // The values are taken from the first column alone. table.lines runs parallel to the
            // rows and lets a warning point at the line a value came from.
            const double v = table.columns.front()[i];
            if (measured == Measured::angle) {
                checkDeflection(warnings(), data_.place(table.lines[i]), v);
            }
            measuredValues.push_back(Real::checked(v));
        }
    } else {
        // named holds a value here: without --data, the checks above let only typed values
        // through, and typed requires a named kind.
        measured = *named;
        measuredValues = readOptionRealList(valuesOption(measured), valuesOf(measured).texts);
        for (const Real v : measuredValues) {
            if (measured == Measured::angle) {
                checkDeflection(warnings(), "--angle", v.value());
            }
        }
    }
    // This has to wait until measured is settled, because with --data the kind may be known only
    // after reading.
    const InputUncertainties u = uncertainties(measured);
    const PendulumParameters p = parameters_.resolve(&warnings());
    SpeedPrinting printing;
    printing.summary = summary_;
    printing.edition = edition();
    if (k_.given()) {
        printing.coverageFactor = readOptionReal("--k", k_.text).value();
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // factors.
        if (!(printing.coverageFactor > 0)) {
            throw usageError("usage.k_not_above_zero", {k_.text});
        }
    }
    const SpeedReport report = computeSpeedReport(p, measured, measuredValues, u);
    // A picture asked for takes the place of the numbers, unless --format
    // asks for them too.
    if (picture_.wanted()) {
        picture_.write(speedFigure(report, words().language()));
    }
    // --format is counted because style holds a format either way: --svg alone writes just the
    // picture, --svg with --format writes both, and neither option prints the numbers.
    if (!picture_.wanted() || command_->count("--format") > 0) {
        printResults(out, speedResults(report, printing), style);
    }
}

}  // namespace kyvadlo
