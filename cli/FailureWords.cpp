/*
 * Words a run-time error code as one sentence in the user's language. failureWords chooses by the
 * code, and for an invalid floating-point operation it hands over to invalidOperationWords, which
 * chooses again by the step of the computation that failed. Both wordings stand side by side at
 * each place, and pick takes the one for the language.
 */
#include "cli/FailureWords.h"

namespace kyvadlo {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a step added
// without words. The step general leaves the switch for the sentence at the end, which names the
// operation itself and not a physical cause.
std::string invalidOperationWords(ComputationStep where, Language language) {
    switch (where) {
        case ComputationStep::overTheTop:
            return pick(language, "the bullet carries the pendulum over the top",
                        "strela prenese kyvadlo pres vrchol");
        case ComputationStep::xOutOfReach:
            return pick(language,
                        "the coordinate x lies beyond the reach of the suspension (|x| > l)",
                        "souradnice x lezi mimo dosah zavesu (|x| > l)");
        case ComputationStep::yOutOfReach:
            return pick(language, "the coordinate y lies outside 0 to 2*l",
                        "souradnice y lezi mimo rozsah 0 az 2*l");
        case ComputationStep::noDragSpeed:
            return pick(language, "with air drag no bullet speed gives this deflection",
                        "s odporem vzduchu zadna rychlost strely nedava tuto vychylku");
        case ComputationStep::typeBSlope:
            return pick(language,
                        "the speed has no derivative at the mean input, so no type B "
                        "uncertainty",
                        "rychlost nema v prumernem vstupu derivaci, nejistotu typu B "
                        "nelze urcit");
        case ComputationStep::general:
            break;
    }
    return pick(language,
                "an invalid floating-point operation, the square root of a negative number",
                "neplatna operace s realnymi cisly, odmocnina ze zaporneho cisla");
}

}  // namespace

std::string failureWords(int code, ComputationStep where, Language language) {
    switch (code) {
        // The step counts for this code alone; in the other cases where is not looked at.
        case errc::invalidFloatingPointOperation:
            return invalidOperationWords(where, language);
        case errc::divisionByZero:
            return pick(language,
                        "a division by zero: the parameters allow no pendulum (l = 0, ms + mk = 0, "
                        "or ms = 0)",
                        "deleni nulou: s temito parametry neni kyvadlo (l = 0, ms + mk = 0 nebo "
                        "ms = 0)");
        case errc::heapOverflow:
            return pick(language, "not enough memory", "nedostatek pameti");
        case errc::floatingPointOverflow:
            return pick(language, "a result beyond the program's numbers (about 1.7e38)",
                        "vysledek mimo rozsah cisel programu (asi 1.7e38)");
        // A code without words of its own still gets a sentence, so the caller never has an empty
        // text to print.
        default:
            return pick(language, "the computation failed", "vypocet selhal");
    }
}

}  // namespace kyvadlo
