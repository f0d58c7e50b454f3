/*
 * Writes a single labelled number through formatRealFixed, adding no separator itself.
 */
#include "printer/TextLines.h"

#include "text/NumberText.h"

namespace kyvadlo {

void writeTextLine(std::ostream& out, std::string_view label, Real value) {
    out << label << formatRealFixed(value) << '\n';
}

}  // namespace kyvadlo
