#pragma once

// The labels of the commands' text results that the dialogue does not show
// itself (those the dialogue shows come from DialogueText), by name, in
// each edition. The original's are the words the results have always had.

#include <cstddef>
#include <string_view>

#include "texts/Edition.h"

namespace kyvadlo {

enum class ResultText : unsigned char {
    // deflection: the energy ledger
    energyOfBullet,
    energyAfterImpact,
    keptFraction,
    energyAtTopWithoutDrag,
    energyAtTopWithDrag,
    energyLostToDrag,
    // speed: the statistics of a series; {name} the input, {value} a number
    meanSpeed,
    typeA,
    typeB,
    share,
    combined,
    relativeUncertainty,
    // swing; {t} the seconds looked through
    noLargestDeflection,
    overTheTopAt,
    largestDeflection,
    atTime,
    balanceRoot,
    difference,
    // table: the column heads and the mark of a swing over the top
    tableSpeed,
    tableWithoutDrag,
    tableWithDrag,
    tableCorrection,
    tableOverTheTop,
    // fit: the fitted speed, its uncertainties, the fit's unknowns, its
    // quality, and the largest deflections
    fitSpeed,
    fitUncertainty,
    fitShareOfFit,
    fitShareOfParameters,
    fitAngularSpeed,
    fitImpactTime,
    fitModelDrag,
    fitFittedDrag,
    fitDragUncertainty,
    fitResidualRms,
    fitPoints,
    fitLargestOfCurve,
    fitCurveOverTheTop,
    fitLargestOfDialogue,
};

inline constexpr std::size_t resultTextCount =
    static_cast<std::size_t>(ResultText::fitLargestOfDialogue) + 1;

// The label in the edition; one a translation lacks reads as the original's.
std::string_view resultText(Edition edition, ResultText key);

}  // namespace kyvadlo
