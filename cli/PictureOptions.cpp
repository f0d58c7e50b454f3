/*
 * Options shared by the picture commands, and the wording of their failures. The parser fills
 * plain text members; the numbers are read from them later, in resolve and write, where the
 * language for an error message is known. The expected order is addTo, parsing, check, and write
 * only when wanted() is true.
 */
#include "cli/PictureOptions.h"

#include <CLI/CLI.hpp>

#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "display/PngFile.h"
#include "storage/ParameterFile.h"

namespace kyvadlo {

void SpeedOption::addTo(CLI::App& command, Language language) {
    command
        .add_option("--vs", vs_, pick(language, "speed of the bullet, m/s", "rychlost strely, m/s"))
        ->type_name(pick(language, "SPEED", "RYCHLOST"))
        ->required();
}

// The option is marked required, so after a successful parse the text comes from the command line.
Real SpeedOption::resolve(Language language) const {
    return readOptionReal("--vs", vs_, language);
}

void PngOptions::addTo(CLI::App& command, Language language) {
    command
        .add_option("--png", file_,
                    pick(language, "write the picture to this PNG file instead of showing it",
                         "zapsat obrazek do tohoto souboru PNG misto zobrazeni"))
        ->type_name(pick(language, "FILE", "SOUBOR"));
    // The option is remembered because scale_ starts as \"1\": only its count tells an explicit
    // --scale 1 from none.
    scaleOption_ = command
                       .add_option("--scale", scale_,
                                   pick(language,
                                        "the PNG file at N times 640 x 480, each pixel N x N "
                                        "(1 to 10)",
                                        "soubor PNG N-krat vetsi nez 640 x 480, kazdy bod N x N "
                                        "(1 az 10)"))
                       ->type_name("N")
                       ->default_str("1");
}

void PngOptions::check(Language language) const {
    // Before addTo there is no option to ask, so the null test makes check pass then.
    if (scaleOption_ != nullptr && scaleOption_->count() > 0 && !wanted()) {
        throw UsageError{pick(language, "--scale: only with --png", "--scale: jen s --png")};
    }
}

void PngOptions::write(const Framebuffer& frame, Language language) const {
    int scale = 0;
    // At most two digits reach stoi, so it can neither throw nor overflow. \"07\" is read as 7; an
    // empty text, \"-1\", \"1.5\" and \"007\" leave scale at 0 and fail the range test below, as
    // \"99\" does after being read.
    const bool digits = !scale_.empty() && scale_.size() <= 2 &&
                        scale_.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        scale = std::stoi(scale_);
    }
    if (scale < 1 || scale > largestPngScale) {
        throw UsageError{
            "--scale: '" + scale_ + "' " +
            pick(language, "is not a whole number from 1 to 10", "neni cele cislo od 1 do 10")};
    }
    try {
        writePngFile(file_, frame, scale);
    } catch (const PngFileError& e) {
        // An error number of zero means there is no system error to translate, so the general code
        // is used.
        const int code =
            e.errorNumber() != 0 ? fileErrorCode(e.errorNumber()) : errc::generalFailure;
        throw CommandFailure{code, e.what()};
    }
}

// The run-time code is kept as the code of the failure, and what becomes the prefix, as in
// \"swing: division by zero\". As the function never returns, callers may use results assigned in
// their try block after it.
void failComputation(const RunTimeError& e, const char* what, Language language) {
    const char* words = nullptr;
    switch (e.code) {
        case errc::divisionByZero:
            words = pick(language, "division by zero", "deleni nulou");
            break;
        case errc::floatingPointOverflow:
            words = pick(language, "a number beyond the range", "cislo mimo rozsah");
            break;
        case errc::invalidFloatingPointOperation:
            words = pick(language, "an invalid operation", "neplatna operace");
            break;
        default:
            words = pick(language, "an arithmetic fault", "chyba vypoctu");
            break;
    }
    throw CommandFailure{e.code, std::string(what) + ": " + words};
}

}  // namespace kyvadlo
