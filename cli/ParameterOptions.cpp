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

namespace kyvadlo {

namespace {

// Where a relative path points, for a message that says where it looked.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::array<char, 4096> folder{};
    if (::getcwd(folder.data(), folder.size()) == nullptr) {
        return path;
    }
    return std::string(folder.data()) + "/" + path;
}

std::string loadFailureText(int code, const std::string& missing, const std::string& path,
                            Language language) {
    const std::string intro = pick(language, "the parameters ", "parametry ") + missing +
                              pick(language, " are not given, and the parameter file ",
                                   " nejsou zadany a soubor parametru ") +
                              path;
    switch (code) {
        case errc::fileNotFound:
            return intro + pick(language, " does not exist", " neexistuje");
        case errc::pathNotFound:
            return intro + pick(language, " lies in no existing folder", " nelezi v zadne slozce");
        case errc::accessDenied:
            return intro + pick(language, " may not be read, or is no regular file",
                                " nelze cist (pristup odepren), nebo neni obycejny soubor");
        case errc::invalidNumericFormat:
            return intro + pick(language, " holds a value that is not a number",
                                " obsahuje hodnotu, ktera neni cislo");
        default:
            return intro + pick(language, " cannot be read", " nelze precist");
    }
}

}  // namespace

void ParameterOptions::addTo(CLI::App& command, Language language) {
    const char* fromFile =
        pick(language, " (default: from the parameter file)", " (jinak ze souboru parametru)");
    msOption_ = command.add_option(
        "--ms", ms_,
        pick(language, "mass of the bullet, kg", "hmotnost strely, kg") + std::string(fromFile));
    mkOption_ = command.add_option(
        "--mk", mk_,
        pick(language, "mass of the pendulum, kg", "hmotnost kyvadla, kg") + std::string(fromFile));
    rOption_ = command.add_option(
        "--r", r_,
        pick(language, "radius of the pendulum ball, m", "polomer koule kyvadla, m") +
            std::string(fromFile));
    lOption_ = command.add_option(
        "--l", l_,
        pick(language, "length of the suspension, m", "delka zaveseni, m") + std::string(fromFile));
    for (CLI::Option* option : {msOption_, mkOption_, rOption_, lOption_}) {
        option->type_name(pick(language, "NUMBER", "CISLO"));
    }
    file_ = parameterFileName;
    command
        .add_option("--params", file_,
                    pick(language, "the parameter file for the parameters not given",
                         "soubor parametru pro parametry, ktere nejsou zadany"))
        ->type_name(pick(language, "FILE", "SOUBOR"))
        ->default_str(parameterFileName);
}

PendulumParameters ParameterOptions::resolve(Language language, Warnings* warnings) const {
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
        if (g.option->count() == 0) {
            missing += (missing.empty() ? "" : ", ") + std::string(g.name);
        } else {
            const std::string option = std::string("--") + g.name;
            p.*g.field = readOptionReal(option, g.text, language);
            const bool mass =
                g.field == &PendulumParameters::ms || g.field == &PendulumParameters::mk;
            if (warnings != nullptr && mass) {
                checkMass(*warnings, option, (p.*g.field).value());
            }
        }
    }
    if (missing.empty()) {
        return p;
    }
    PendulumParameters fromFile;
    try {
        fromFile = loadParameters(file_);
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code,
                             loadFailureText(e.code, missing, absolutePath(file_), language)};
    }
    for (const Given& g : given) {
        if (g.option->count() == 0) {
            p.*g.field = fromFile.*g.field;
        }
    }
    return p;
}

}  // namespace kyvadlo
