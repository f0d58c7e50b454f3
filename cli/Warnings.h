#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "texts/Language.h"

namespace kyvadlo {

// What a command says on standard error beside its results: values outside
// their physical range (a negative speed or mass, a deflection beyond 180
// degrees or below 0), computed as given. With --strict each is a usage
// error instead, before anything is computed.
class Warnings {
public:
    Warnings() = default;
    Warnings(bool strict, Language language) : strict_(strict), language_(language) {}

    // `where` (the option, or the file and its line), the value, and what
    // is wrong with it ("is a negative speed"). A UsageError when strict.
    void outOfRange(const std::string& where, double value, const char* english, const char* czech);

    // The messages said so far, each a line without the program's name:
    // the first few, then how many more there were, so that a file of a
    // million values out of range does not flood the terminal.
    std::vector<std::string> said() const;

private:
    static constexpr std::size_t mostSaid = 10;

    bool strict_ = false;
    Language language_ = Language::english;
    std::vector<std::string> said_;
    std::size_t more_ = 0;
};

// The checks of the quantities that more than one command takes.
void checkSpeed(Warnings& warnings, const std::string& where, double vs);
void checkMass(Warnings& warnings, const std::string& where, double mass);
void checkDeflection(Warnings& warnings, const std::string& where, double degrees);

}  // namespace kyvadlo
