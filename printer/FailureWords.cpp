/*
 * Finds the message for a run-time error in two steps: the code and the step of the computation
 * give the name of a text, and the name and the language give its words. The step counts for
 * invalid operations alone; an overflow reads the same wherever it arose.
 */
#include "printer/FailureWords.h"

#include "texts/FailureTexts.h"

namespace kyvadlo {

namespace {

// The name of the text for an invalid operation in that step.
std::string_view invalidOperationText(ComputationStep where) {
    switch (where) {
        case ComputationStep::overTheTop:
            return "failure.over_the_top";
        case ComputationStep::xOutOfReach:
            return "failure.x_out_of_reach";
        case ComputationStep::yOutOfReach:
            return "failure.y_out_of_reach";
        case ComputationStep::noDragSpeed:
            return "failure.no_drag_speed";
        case ComputationStep::typeBSlope:
            return "failure.type_b_slope";
        // Leaves the switch for the generic text below, which also serves a step value that has no
        // case here.
        case ComputationStep::general:
            break;
    }
    return "failure.invalid_operation";
}

std::string_view failureTextName(int code, ComputationStep where) {
    switch (code) {
        case errc::invalidFloatingPointOperation:
            return invalidOperationText(where);
        case errc::divisionByZero:
            return "failure.division_by_zero";
        case errc::heapOverflow:
            return "failure.no_memory";
        case errc::floatingPointOverflow:
            return "failure.overflow";
        // A code without a text of its own still gets a message, so the lookup is never made with
        // an empty name.
        default:
            return "failure.other";
    }
}

}  // namespace

std::string failureWords(int code, ComputationStep where, Language language) {
    return std::string(failureText(failureTextName(code, where), language));
}

}  // namespace kyvadlo
