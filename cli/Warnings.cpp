#include "cli/Warnings.h"

#include "cli/CommandErrors.h"
#include "text/NumberText.h"

namespace kyvadlo {

void Warnings::outOfRange(const std::string& where, double value, const char* english,
                          const char* czech) {
    const std::string what =
        where + ": '" + shortestText(value) + "' " + pick(language_, english, czech);
    if (strict_) {
        throw UsageError{what + " (--strict)"};
    }
    if (said_.size() == mostSaid) {
        ++more_;
        return;
    }
    said_.push_back(pick(language_, "warning: ", "varování: ") + what +
                    pick(language_, "; computed as given", "; počítáno, jak je zadáno"));
}

std::vector<std::string> Warnings::said() const {
    std::vector<std::string> lines = said_;
    if (more_ != 0) {
        lines.push_back(pick(language_, "warning: ", "varování: ") + std::to_string(more_) +
                        pick(language_, " more values outside their physical range",
                             " dalších hodnot mimo fyzikální rozsah"));
    }
    return lines;
}

void checkSpeed(Warnings& warnings, const std::string& where, double vs) {
    if (vs < 0) {
        warnings.outOfRange(where, vs, "is a negative speed", "je záporná rychlost");
    }
}

void checkMass(Warnings& warnings, const std::string& where, double mass) {
    if (mass < 0) {
        warnings.outOfRange(where, mass, "is a negative mass", "je záporná hmotnost");
    }
}

void checkDeflection(Warnings& warnings, const std::string& where, double degrees) {
    if (degrees < 0 || degrees > 180) {
        warnings.outOfRange(where, degrees, "is a deflection outside 0 to 180 degrees",
                            "je výchylka mimo 0 až 180 stupňů");
    }
}

}  // namespace kyvadlo
