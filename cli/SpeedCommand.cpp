#include "cli/SpeedCommand.h"

#include <CLI/CLI.hpp>
#include <array>

#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "plots/SpeedFigure.h"
#include "printer/Printer.h"
#include "printer/SpeedResults.h"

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
    for (const std::string& text : texts) {
        if (!text.empty()) {
            return true;
        }
    }
    return false;
}

std::string SpeedCommand::summary(Language language) const {
    return pick(language,
                "the bullet speed for measured deflections, with the mean and its uncertainty",
                "rychlost strely z namerenych vychylek, s prumerem a jeho nejistotou");
}

void SpeedCommand::addOptions(CLI::App& command, Language language) {
    command_ = &command;
    const auto add = [&](TextOption& to, const char* name, const char* english, const char* czech,
                         const char* type) {
        to.option =
            command.add_option(name, to.text, pick(language, english, czech))->type_name(type);
    };
    const auto addList = [&](ListOption& lo, const char* name, const char* english,
                             const char* czech) {
        lo.option = command.add_option(name, lo.texts, pick(language, english, czech))
                        ->type_name(pick(language, "[LIST]", "[SEZNAM]"))
                        ->expected(0, 1)
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    addList(angle_, "--angle",
            "the measured deflections, degrees; repeat it or separate by blanks or ';' (with "
            "--data and no value: the file holds deflections)",
            "namerene vychylky ve stupnich; opakujte ji nebo oddelte mezerami ci ';' (s --data "
            "bez hodnoty: soubor obsahuje vychylky)");
    addList(x_, "--x",
            "the measured x coordinates of the ball, m; repeat it or separate by blanks or ';'",
            "namerene souradnice x koule v m; opakujte ji nebo oddelte mezerami ci ';'");
    addList(y_, "--y",
            "the measured heights y of the ball, m; repeat it or separate by blanks or ';'",
            "namerene vysky y koule v m; opakujte ji nebo oddelte mezerami ci ';'");
    data_.addTo(command, language);
    const char* u = "U";
    add(uAngle_, "--u-angle", "standard uncertainty of each deflection, degrees",
        "standardni nejistota kazde vychylky, stupne", u);
    add(uX_, "--u-x", "standard uncertainty of each x, m", "standardni nejistota kazdeho x, m", u);
    add(uY_, "--u-y", "standard uncertainty of each y, m", "standardni nejistota kazdeho y, m", u);
    add(uMs_, "--u-ms", "standard uncertainty of ms, kg", "standardni nejistota ms, kg", u);
    add(uMk_, "--u-mk", "standard uncertainty of mk, kg", "standardni nejistota mk, kg", u);
    add(uR_, "--u-r", "standard uncertainty of r, m", "standardni nejistota r, m", u);
    add(uL_, "--u-l", "standard uncertainty of l, m", "standardni nejistota l, m", u);
    add(k_, "--k", "the coverage factor of the expanded uncertainty (default 2)",
        "koeficient rozsireni rozsirene nejistoty (jinak 2)", "K");
    command.add_flag("--summary", summary_,
                     pick(language, "csv: the statistics and the results in a second table",
                          "csv: statistiky a vysledky v druhe tabulce"));
    parameters_.addTo(command, language);
    output_.addTo(command, language);
    picture_.addTo(command, language);
}

std::optional<Measured> SpeedCommand::namedKind(Language language) const {
    const int given = static_cast<int>(angle_.given()) + static_cast<int>(x_.given()) +
                      static_cast<int>(y_.given());
    if (given > 1) {
        throw UsageError{pick(language, "speed: give only one of --angle, --x and --y",
                              "speed: zadejte jen jednu z voleb --angle, --x a --y")};
    }
    const std::optional<Measured> kind = data_.kind(language);
    if (given == 0) {
        return kind;
    }
    const Measured named = angle_.given() ? Measured::angle
                           : x_.given()   ? Measured::x
                                          : Measured::y;
    if (kind && *kind != named) {
        throw UsageError{std::string("--kind: '") + measuredName(*kind) + "' " +
                         pick(language, "is not ", "neni ") + valuesOption(named)};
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

InputUncertainties SpeedCommand::uncertainties(Measured measured, Language language) const {
    const auto read = [&](const TextOption& to, const char* name) -> std::optional<double> {
        if (!to.given()) {
            return std::nullopt;
        }
        const double value = readOptionReal(name, to.text, language).value();
        if (value < 0) {
            throw UsageError{std::string(name) + ": '" + to.text + "' " +
                             pick(language, "is negative", "je zaporna")};
        }
        return value;
    };
    const std::array<std::pair<const TextOption*, Measured>, 3> ofValues{
        {{&uAngle_, Measured::angle}, {&uX_, Measured::x}, {&uY_, Measured::y}}};
    InputUncertainties u;
    for (const auto& [to, kind] : ofValues) {
        const std::string name = std::string("--u-") + measuredName(kind);
        if (to->given() && kind != measured) {
            throw UsageError{name + pick(language, ": goes with ", ": patri k ") +
                             valuesOption(kind) + pick(language, ", not with ", ", ne k ") +
                             valuesOption(measured)};
        }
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

void SpeedCommand::run(std::ostream& out, Language language) {
    const std::optional<Measured> named = namedKind(language);
    const bool typed = named && valuesOf(*named).hasValues();
    if (data_.given() && typed) {
        throw UsageError{pick(language,
                              "speed: give the values either with --data or with --angle, --x, "
                              "--y, not both",
                              "speed: zadejte hodnoty bud volbou --data, nebo --angle, --x, --y, "
                              "ne obojim")};
    }
    if (!data_.given() && !typed) {
        throw UsageError{pick(language,
                              "speed: give the measured values: --angle, --x or --y with values, "
                              "or --data FILE",
                              "speed: zadejte namerene hodnoty: --angle, --x nebo --y s hodnotami, "
                              "nebo --data SOUBOR")};
    }
    const OutputStyle style = output_.resolve(language);
    picture_.check(language);
    Measured measured = Measured::angle;
    std::vector<Real> measuredValues;
    if (data_.given()) {
        const SpeedData data = data_.read(named, output_.tableSettings(language), language);
        measured = *data.kind;
        const Table& table = data.reading.table;
        for (std::size_t i = 0; i < table.rows(); ++i) {
            const double v = table.columns.front()[i];
            if (measured == Measured::angle) {
                checkDeflection(warnings(), data_.place(table.lines[i], language), v);
            }
            measuredValues.push_back(Real::checked(v));
        }
    } else {
        measured = *named;
        measuredValues =
            readOptionRealList(valuesOption(measured), valuesOf(measured).texts, language);
        for (const Real v : measuredValues) {
            if (measured == Measured::angle) {
                checkDeflection(warnings(), "--angle", v.value());
            }
        }
    }
    const InputUncertainties u = uncertainties(measured, language);
    const PendulumParameters p = parameters_.resolve(language, &warnings());
    SpeedPrinting printing;
    printing.summary = summary_;
    printing.edition = edition();
    if (k_.given()) {
        printing.coverageFactor = readOptionReal("--k", k_.text, language).value();
        if (!(printing.coverageFactor > 0)) {
            throw UsageError{"--k: '" + k_.text + "' " +
                             pick(language, "is not above 0", "neni vetsi nez 0")};
        }
    }
    const SpeedReport report = computeSpeedReport(p, measured, measuredValues, u);
    // A picture asked for takes the place of the numbers, unless --format
    // asks for them too.
    if (picture_.wanted()) {
        picture_.write(speedFigure(report, language), language);
    }
    if (!picture_.wanted() || command_->count("--format") > 0) {
        printResults(out, speedResults(report, printing), style);
    }
}

}  // namespace kyvadlo
