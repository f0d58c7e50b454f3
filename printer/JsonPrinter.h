#pragma once

#include <ostream>

#include "printer/Record.h"

namespace kyvadlo {

// The record as one JSON object and a line end, written as it goes, so that
// rows are printed as they are made. Two spaces of indent a level; an object
// of plain values only stays on one line where that line, with its indent,
// is at most 78 characters wide. Numbers in their shortest exact form
// (shortestText), none as null; rows as an array of objects named by the
// columns.
void printJson(std::ostream& out, const Record& record);

}  // namespace kyvadlo
