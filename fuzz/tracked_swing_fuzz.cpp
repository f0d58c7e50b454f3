// A tracked swing's file of any bytes read and fitted: it ends with a report
// whose numbers are finite and whose range lies among the points, or with one
// problem of a known kind whose line lies in the file. The first byte picks
// what a user may give: the roles of the columns, the fitted drag, a pivot
// with y down, a time range, the parameters' uncertainties.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "analysis/AnalysisFailure.h"
#include "analysis/FitReport.h"
#include "fuzz/FuzzInput.h"

namespace {

using namespace kyvadlo;

bool allFinite(double v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t choice = input.byte();
    FitRequest request;
    request.parameters = {0.01, 1.0, 0.05, 1.0};
    if ((choice & 3) == 1) {
        request.reading.columns = std::vector<std::string>{"t", "angle"};
    } else if ((choice & 3) == 2) {
        request.reading.columns = std::vector<std::string>{"t", "x", "y"};
    }
    request.fit.fitDrag = (choice & 4) != 0;
    if ((choice & 8) != 0) {
        request.reading.geometry.pivotX = 0.5;
        request.reading.geometry.pivotY = 0.2;
        request.reading.geometry.yDown = true;
    }
    if ((choice & 16) != 0) {
        request.fit.from = 0.05;
        request.fit.to = 1.5;
    }
    if ((choice & 32) != 0) {
        request.uncertainties.l = 0.001;
    }
    // A budget that keeps every input well inside the fuzzer's time limit.
    request.fit.stepBudget = 2e5;

    const std::string_view bytes = input.rest();
    const std::size_t lines =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    const ByteReader read = [bytes, at = std::size_t{0}](char* buffer, std::size_t n) mutable {
        const std::size_t count = std::min(n, bytes.size() - at);
        std::copy_n(bytes.data() + at, count, buffer);
        at += count;
        return count;
    };
    FitOutcome outcome;
    try {
        outcome = computeFitReport(read, request);
    } catch (const AnalysisFailure& f) {
        FUZZ_CHECK(f.code == errc::divisionByZero || f.code == errc::floatingPointOverflow ||
                       f.code == errc::invalidFloatingPointOperation,
                   "failure " + std::to_string(f.code));
        return 0;
    }
    if (const auto* report = std::get_if<FitReport>(&outcome)) {
        const SwingFitResult& fit = report->fit;
        FUZZ_CHECK(allFinite(fit.vs) && allFinite(report->uVs) && report->uVs >= 0 &&
                       allFinite(fit.omega0) && allFinite(fit.impactTime) &&
                       allFinite(fit.residualRms),
                   "numbers of the fit");
        FUZZ_CHECK(fit.first <= fit.last && fit.last < report->data.points.size() &&
                       fit.last + 1 - fit.first >= fewestFitPoints,
                   "the range");
        FUZZ_CHECK(report->data.lines.size() == report->data.points.size() &&
                       report->data.lines.back() <= lines,
                   "the lines");
        FUZZ_CHECK(!report->result.standard.value.text.empty(), "the result");
    } else if (const auto* problem = std::get_if<TableProblem>(&outcome)) {
        FUZZ_CHECK(problem->line <= lines, "table problem's line");
    } else if (const auto* tracked = std::get_if<TrackedProblem>(&outcome)) {
        FUZZ_CHECK(tracked->line <= lines, "tracked problem's line");
    } else {
        const FitPointsProblem& p = std::get<FitPointsProblem>(outcome);
        FUZZ_CHECK(p.line <= lines && (p.line != 0) == (p.problem == FitProblem::timeNotIncreasing),
                   "fit problem's line");
    }
    return 0;
}
