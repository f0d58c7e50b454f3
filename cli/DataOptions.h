#pragma once

#include <optional>
#include <string>

#include "analysis/SpeedData.h"
#include "texts/CommandTexts.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kyvadlo {

// --data FILE|- with --column NAME|N and --kind angle|x|y: the measured
// values of a speed series from a measurement file or standard input.
class DataOptions {
public:
    void addTo(CLI::App& command, const CommandWords& words);

    bool given() const;

    // The kind --kind names, if given; a UsageError for an unknown one, and
    // for --column without --data.
    std::optional<Measured> kind() const;

    // Reads the file as `settings` say, with the column and the kind the
    // user gave. A line that cannot be read, or a choice of column the file
    // leaves open, is a UsageError naming the file, the line and the
    // column; a file that cannot be opened or read (a missing one, one
    // that is no regular file) a CommandFailure with its code.
    SpeedData read(std::optional<Measured> kind, const TableSettings& settings) const;

    // Where a value of the file stands, for a message: "--data: FILE, line N".
    CommandMessage place(std::size_t line) const;

private:
    std::string path_;
    std::string column_;
    std::string kind_;
    CLI::Option* pathOption_ = nullptr;
    CLI::Option* columnOption_ = nullptr;
    CLI::Option* kindOption_ = nullptr;
};

// A table's problem, after "FILE: ". `columnGiven`: the user chose the
// column, so a missing one is the one named.
CommandMessage tableProblemMessage(const TableProblem& problem, bool columnGiven);

// What is wrong with a data file that cannot be opened or read, after
// "FILE: ", for its run-time error code (2 missing, 3 no such folder, 5
// refused or no regular file).
CommandMessage fileFailureMessage(int code);

// A file's name for a message: standard input for "-", else the path as
// shownField shows it.
CommandMessage fileNamed(const std::string& path);

// A field for a message: control characters and DEL shown as \xNN, so that
// no byte of a hostile file reaches the terminal as it is.
std::string shownField(const std::string& field);

}  // namespace kyvadlo
