#include "cli/SpeedCommand.h"

#include <CLI/CLI.hpp>
#include <array>

#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "cli/SpeedOutput.h"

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

std::string SpeedCommand::summary(Language language) const {
    return pick(language,
                "the bullet speed for measured deflections, with the mean and its uncertainty",
                "rychlost strely z namerenych vychylek, s prumerem a jeho nejistotou");
}

void SpeedCommand::addOptions(CLI::App& command, Language language) {
    const auto add = [&](TextOption& to, const char* name, const char* english, const char* czech,
                         const char* type) {
        to.option =
            command.add_option(name, to.text, pick(language, english, czech))->type_name(type);
    };
    const char* list = pick(language, "LIST", "SEZNAM");
    add(angle_, "--angle", "the measured deflections, degrees, separated by commas",
        "namerene vychylky ve stupnich, oddelene carkami", list);
    add(x_, "--x", "the measured x coordinates of the ball, m, separated by commas",
        "namerene souradnice x koule v m, oddelene carkami", list);
    add(y_, "--y", "the measured heights y of the ball, m, separated by commas",
        "namerene vysky y koule v m, oddelene carkami", list);
    const char* u = "U";
    add(uAngle_, "--u-angle", "standard uncertainty of each deflection, degrees",
        "standardni nejistota kazde vychylky, stupne", u);
    add(uX_, "--u-x", "standard uncertainty of each x, m", "standardni nejistota kazdeho x, m", u);
    add(uY_, "--u-y", "standard uncertainty of each y, m", "standardni nejistota kazdeho y, m", u);
    add(uMs_, "--u-ms", "standard uncertainty of ms, kg", "standardni nejistota ms, kg", u);
    add(uMk_, "--u-mk", "standard uncertainty of mk, kg", "standardni nejistota mk, kg", u);
    add(uR_, "--u-r", "standard uncertainty of r, m", "standardni nejistota r, m", u);
    add(uL_, "--u-l", "standard uncertainty of l, m", "standardni nejistota l, m", u);
    parameters_.addTo(command, language);
    output_.addTo(command, language);
}

Measured SpeedCommand::measuredKind(Language language) const {
    const int given = static_cast<int>(angle_.given()) + static_cast<int>(x_.given()) +
                      static_cast<int>(y_.given());
    if (given != 1) {
        throw UsageError{pick(language, "speed: give exactly one of --angle, --x and --y",
                              "speed: zadejte prave jednu z voleb --angle, --x a --y")};
    }
    return angle_.given() ? Measured::angle : x_.given() ? Measured::x : Measured::y;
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
    const Measured measured = measuredKind(language);
    const TextOption& values = measured == Measured::angle ? angle_
                               : measured == Measured::x   ? x_
                                                           : y_;
    const std::vector<Real> measuredValues =
        readOptionRealList(valuesOption(measured), values.text, language);
    const InputUncertainties u = uncertainties(measured, language);
    const OutputStyle style = output_.resolve(language);
    const PendulumParameters p = parameters_.resolve(language);
    writeSpeedReport(out, computeSpeedReport(p, measured, measuredValues, u), style);
}

}  // namespace kyvadlo
