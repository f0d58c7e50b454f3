#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "texts/CommandTexts.h"

namespace kyvadlo {

// What a command says on standard error beside its results: values outside
// their physical range (a negative speed or mass, a deflection beyond 180
// degrees or below 0), computed as given. With --strict each is a usage
// error instead, before anything is computed.
class Warnings {
public:
    Warnings() = default;
    explicit Warnings(bool strict) : strict_(strict) {}

    // `where` (the option, or the file and its line) and the value, said by
    // the text named `what`, which has a {} for each ("{}: '{}' is a
    // negative speed"). A UsageError when strict.
    void outOfRange(const CommandMessage& where, double value, std::string_view what);

    // The messages said so far, each a line without the program's name:
    // the first few, then how many more there were, so that a file of a
    // million values out of range does not flood the terminal.
    std::vector<CommandMessage> said() const;

private:
    static constexpr std::size_t mostSaid = 10;

    bool strict_ = false;
    std::vector<CommandMessage> said_;
    std::size_t more_ = 0;
};

// The checks of the quantities that more than one command takes.
void checkSpeed(Warnings& warnings, const CommandMessage& where, double vs);
void checkMass(Warnings& warnings, const CommandMessage& where, double mass);
void checkDeflection(Warnings& warnings, const CommandMessage& where, double degrees);

}  // namespace kyvadlo
