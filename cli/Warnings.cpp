/*
 * Turns a quantity outside its physical range into a thrown UsageError or a kept message. The
 * checks pass such a value to outOfRange, which composes one text for both outcomes; said() then
 * hands over what was kept.
 */
#include "cli/Warnings.h"

#include <string>

#include "cli/CommandErrors.h"
#include "text/NumberText.h"

namespace kyvadlo {

void Warnings::outOfRange(const CommandMessage& where, double value, std::string_view what) {
    const CommandMessage said = CommandMessage::text(what, {where, shortestText(value)});
    if (strict_) {
        throw UsageError{said + " (--strict)"};
    }
    // With 13 values out of range, said_ stops at 10 and more_ reaches 3, so said() gives 11
    // lines.
    if (said_.size() == mostSaid) {
        ++more_;
        return;
    }
    said_.push_back(CommandMessage::text("warning.computed_as_given", {said}));
}

std::vector<CommandMessage> Warnings::said() const {
    // The summary goes into a copy, so calling again does not add it twice.
    std::vector<CommandMessage> lines = said_;
    if (more_ != 0) {
        lines.push_back(CommandMessage::text("warning.more", {std::to_string(more_)}));
    }
    return lines;
}

void checkSpeed(Warnings& warnings, const CommandMessage& where, double vs) {
    if (vs < 0) {
        warnings.outOfRange(where, vs, "warning.negative_speed");
    }
}

void checkMass(Warnings& warnings, const CommandMessage& where, double mass) {
    if (mass < 0) {
        warnings.outOfRange(where, mass, "warning.negative_mass");
    }
}

void checkDeflection(Warnings& warnings, const CommandMessage& where, double degrees) {
    if (degrees < 0 || degrees > 180) {
        warnings.outOfRange(where, degrees, "warning.deflection_out_of_range");
    }
}

}  // namespace kyvadlo
