/*
 * Gathers the four pendulum parameters from the command line and fills the gaps from the parameter
 * file. addTo binds the texts and keeps the option pointers; resolve, called after parsing, asks
 * those pointers which values were typed. Typed values win over the file, and the file is read
 * only if at least one is missing.
 */
#include "cli/ParameterOptions.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <optional>
#include <string>

#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "text/NumberText.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

// Where a relative path points, for a message that says where it looked.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::array<char, 4096> folder{};
    if (::getcwd(folder.data(), folder.size()) == nullptr) {
        // Without a known working folder the path is given as it was typed, since this only feeds
        // an error message and must not fail itself.
        return path;
    }
    return std::string(folder.data()) + "/" + path;
}

// Each wording is handed the same two words, the list of parameters not typed, such as "mk, l",
// and the path that was tried, so that the user can cure it from either side.
CommandMessage loadFailureMessage(int code, const std::string& missing, const std::string& path) {
    const auto said = [&](std::string_view text) {
        return CommandMessage::text(text, {missing, path});
    };
    switch (code) {
        case errc::fileNotFound:
            return said("failure.parameter_file_missing");
        case errc::pathNotFound:
            return said("failure.parameter_file_no_folder");
        case errc::accessDenied:
            return said("failure.parameter_file_denied");
        case errc::invalidNumericFormat:
            return said("failure.parameter_file_not_a_number");
        default:
            return said("failure.parameter_file_unreadable");
    }
}

}  // namespace

void ParameterOptions::addTo(CLI::App& command, const CommandWords& words) {
    const std::string fromFile = words("help.from_parameter_file");
    msOption_ = command.add_option("--ms", ms_, words("help.ms") + fromFile);
    mkOption_ = command.add_option("--mk", mk_, words("help.mk") + fromFile);
    rOption_ = command.add_option("--r", r_, words("help.r") + fromFile);
    lOption_ = command.add_option("--l", l_, words("help.l") + fromFile);
    for (CLI::Option* option : {msOption_, mkOption_, rOption_, lOption_}) {
        option->type_name(words("help.number"));
    }
    // Set before parsing so that a missing --params leaves the usual name in place; default_str
    // only changes what the help shows.
    file_ = parameterFileName;
    command.add_option("--params", file_, words("help.params"))
        ->type_name(words("help.file"))
        ->default_str(parameterFileName);
}

PendulumParameters ParameterOptions::resolve(Warnings* warnings) const {
    // One row ties a name, its option, its text and the field it fills, so both loops below treat
    // the parameters alike. The rows refer to members of this object and live only during the
    // call.
    struct Given {
        const char* name;
        const CLI::Option* option;
        const std::string& text;
        Real PendulumParameters::*field;
    };
    const std::array<Given, 4> given{{{"ms", msOption_, ms_, &PendulumParameters::ms},
                                      {"mk", mkOption_, mk_, &PendulumParameters::mk},
                                      {"r", rOption_, r_, &PendulumParameters::r},
                                      {"l", lOption_, l_, &PendulumParameters::l}}};
    PendulumParameters p;
    std::string missing;
    for (const Given& g : given) {
        // The names are joined in table order for the failure message: with --ms and --r typed,
        // missing becomes "mk, l".
        if (g.option->count() == 0) {
            missing += (missing.empty() ? "" : ", ") + std::string(g.name);
        } else {
            const std::string option = std::string("--") + g.name;
            // Typed values are read before the file is touched, so a malformed number is reported
            // even if the file could not be read either.
            p.*g.field = readOptionReal(option, g.text);
            // Only the two masses are checked for a warning; the field pointer tells them from the
            // radius and the length.
            const bool mass =
                g.field == &PendulumParameters::ms || g.field == &PendulumParameters::mk;
            if (warnings != nullptr && mass) {
                checkMass(*warnings, option, (p.*g.field).value());
            }
        }
    }
    // With all four typed, the command works without any parameter file.
    if (missing.empty()) {
        return p;
    }
    PendulumParameters fromFile;
    try {
        fromFile = loadParameters(file_);
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, loadFailureMessage(e.code, missing, absolutePath(file_))};
    }
    for (const Given& g : given) {
        // Typed values must be skipped, or the file would overwrite them: with only --ms typed, ms
        // stays and mk, r and l come from the file.
        if (g.option->count() == 0) {
            p.*g.field = fromFile.*g.field;
        }
    }
    return p;
}

}  // namespace kyvadlo
