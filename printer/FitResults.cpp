/*
 * Presents the outcome of fitting a measured swing, either as results in several forms or as a
 * JSON description of the problem that prevented the fit. A successful report becomes a record of
 * the fitted numbers, a table comparing the points with the curve, and a text. The table and the
 * text are functions that read the report through a pointer when they are called, so the report
 * has to outlive the results. Problems come in three types, which are brought to one record shape.
 * Angles are held in radians and turned into degrees on the way out.
 */
#include "printer/FitResults.h"

#include <cmath>
#include <sstream>

#include "physics/PhysicalConstants.h"
#include "printer/JsonPrinter.h"
#include "printer/TextLines.h"
#include "text/NumberText.h"
#include "texts/DialogueTexts.h"
#include "texts/ResultTexts.h"

namespace kyvadlo {

namespace {

double degrees(double rad) {
    return rad * degreesPerRadian;
}

// A missing angle stays missing instead of turning into zero degrees.
std::optional<double> degrees(std::optional<double> rad) {
    return rad ? std::optional<double>(degrees(*rad)) : std::nullopt;
}

Record resultRecord(const ReportedResult& r) {
    Record record;
    record.add("value", r.standard.value.value)
        .add("uncertainty", r.standard.uncertainty.value)
        .add("relative_percent",
             r.relativePercent ? std::optional<double>(r.relativePercent->value) : std::nullopt)
        .add("coverage_factor", r.coverageFactor)
        .add("expanded_uncertainty", r.expanded.uncertainty.value)
        .add("text", Cell(resultStatement("vs", r.standard, "m/s")));
    return record;
}

std::string fixed(double value) {
    return formatRealFixed(Real::checked(value));
}

std::string exponent(double value) {
    return formatRealDefault(Real::checked(value));
}

// Made whole before it goes out: a number beyond the dialogue's format
// stops it with nothing written.
void writeText(std::ostream& out, const FitReport& r, Edition edition) {
    const auto label = [edition](ResultText key) { return resultText(edition, key); };
    const SwingFitResult& fit = r.fit;
    std::ostringstream text;
    text << label(ResultText::fitSpeed) << fixed(fit.vs) << "\n";
    text << label(ResultText::fitUncertainty) << fixed(r.uVs) << "\n";
    // The two shares are printed together or not at all: without an uncertainty from the
    // parameters there is nothing to split.
    if (r.uParameters) {
        text << label(ResultText::fitShareOfFit) << fixed(r.uFit) << "\n";
        text << label(ResultText::fitShareOfParameters) << fixed(*r.uParameters) << "\n";
    }
    text << resultStatement("vs", r.result.standard, "m/s") << "\n";
    if (r.result.relativePercent) {
        const Placeholder value[] = {{"value", r.result.relativePercent->text}};
        text << filledIn(label(ResultText::relativeUncertainty), value) << "\n";
    }
    text << resultStatement("vs", r.result.expanded, "m/s", r.result.coverageFactor) << "\n";
    text << label(ResultText::fitAngularSpeed) << fixed(fit.omega0) << "\n";
    text << label(ResultText::fitImpactTime) << fixed(fit.impactTime) << "\n";
    text << label(ResultText::fitModelDrag) << exponent(fit.bModel) << "\n";
    if (fit.bFitted) {
        text << label(ResultText::fitFittedDrag) << exponent(*fit.bFitted) << "\n";
        // uB is read without a test of its own, so it must be present whenever bFitted is.
        text << label(ResultText::fitDragUncertainty) << exponent(*fit.uB) << "\n";
    }
    text << label(ResultText::fitResidualRms) << fixed(degrees(fit.residualRms)) << "\n";
    // Both `first` and `last` belong to the fit, hence the 1: indices 12 to 40 are 29 points.
    // Adding it before subtracting keeps the unsigned arithmetic from dipping below zero.
    text << label(ResultText::fitPoints)
         << formatInteger(static_cast<std::int32_t>(fit.last + 1 - fit.first)) << "\n";
    // No largest angle means that the fitted curve goes over the top, and the text says so instead
    // of leaving the line out.
    if (r.largestFitted) {
        text << label(ResultText::fitLargestOfCurve) << fixed(degrees(*r.largestFitted)) << "\n";
    } else {
        text << label(ResultText::fitCurveOverTheTop) << "\n";
    }
    if (r.largestDialogue) {
        text << label(ResultText::fitLargestOfDialogue) << fixed(degrees(*r.largestDialogue))
             << "\n";
    }
    out << text.str();
}

// The returned words go into the JSON output, so changing one changes what its readers see. The
// switch has no default, which lets a compiler that checks enumerations warn when a new kind has
// no word yet.
const char* problemName(TableProblemKind kind) {
    using K = TableProblemKind;
    switch (kind) {
        case K::lineTooLong:
            return "line_too_long";
        case K::tooManyRows:
            return "too_many_rows";
        case K::unclosedQuote:
            return "unclosed_quote";
        case K::notANumber:
            return "not_a_number";
        case K::emptyField:
            return "empty_field";
        case K::missingField:
            return "missing_field";
        case K::separatorUnclear:
            return "separator_unclear";
        case K::commaUnclear:
            return "comma_unclear";
        case K::markConflict:
            return "mark_conflict";
        case K::noRows:
            return "no_rows";
        case K::noColumn:
            return "no_column";
        case K::ambiguousColumn:
            return "ambiguous_column";
        case K::columnBeyond:
            return "column_beyond";
        case K::noKind:
            return "no_kind";
        case K::kindConflict:
            return "kind_conflict";
    }
    // Reached just by a value outside the listed kinds; it gives an empty word rather than a null
    // pointer.
    return "";
}

// Two of these words, columns_incomplete and columns_mixed, say more than their enumerators, since
// the JSON does not tell which type of problem they came from.
const char* problemName(TrackedProblemKind kind) {
    using K = TrackedProblemKind;
    switch (kind) {
        case K::unknownRole:
            return "unknown_role";
        case K::repeatedRole:
            return "repeated_role";
        case K::incomplete:
            return "columns_incomplete";
        case K::mixed:
            return "columns_mixed";
        case K::noHeader:
            return "no_header";
        case K::beyondReach:
            return "beyond_reach";
    }
    return "";
}

const char* problemName(FitProblem problem) {
    switch (problem) {
        case FitProblem::tooFewPoints:
            return "too_few_points";
        case FitProblem::timeNotIncreasing:
            return "time_not_increasing";
        case FitProblem::noSwing:
            return "no_swing";
        case FitProblem::swingTooShort:
            return "swing_too_short";
        case FitProblem::rangeTooLong:
            return "range_too_long";
        case FitProblem::noConvergence:
            return "no_convergence";
        case FitProblem::notFollowed:
            return "not_followed";
        case FitProblem::undetermined:
            return "undetermined";
    }
    return "";
}

// Zero stands for no known place and becomes an empty cell, while 7 becomes 7.0. It serves columns
// as well as lines.
std::optional<double> lineOf(std::size_t line) {
    return line == 0 ? std::nullopt : std::optional<double>(static_cast<double>(line));
}

// All three branches add the same four fields in the same order, with empty cells where a type has
// nothing to say, so a reader can rely on the names being there.
Record problemRecord(const FitOutcome& outcome) {
    Record r;
    if (const auto* table = std::get_if<TableProblem>(&outcome)) {
        r.add("problem", problemName(table->kind))
            .add("line", lineOf(table->line))
            .add("column", lineOf(table->column))
            .add("field", table->field.empty() ? Cell() : Cell(table->field));
    } else if (const auto* tracked = std::get_if<TrackedProblem>(&outcome)) {
        r.add("problem", problemName(tracked->kind))
            .add("line", lineOf(tracked->line))
            .add("column", std::optional<double>())
            .add("field", tracked->text.empty() ? Cell() : Cell(tracked->text));
    } else {
        // std::get throws if the outcome holds a report, so the caller must have ruled that out
        // first, as fitJson does.
        const FitPointsProblem& fit = std::get<FitPointsProblem>(outcome);
        r.add("problem", problemName(fit.problem))
            .add("line", lineOf(fit.line))
            .add("column", std::optional<double>())
            .add("field", Cell());
    }
    return r;
}

}  // namespace

std::string fitJson(const ByteReader& read, const FitRequest& request) {
    return fitJson(computeFitReport(read, request));
}

std::string fitJson(const FitOutcome& outcome) {
    std::ostringstream out;
    if (const auto* report = std::get_if<FitReport>(&outcome)) {
        // The results point into `outcome`, which lives through this call. Only the record is
        // printed, so neither the table nor the text is made.
        printJson(out, fitResults(*report).record);
    } else {
        printJson(out, problemRecord(outcome));
    }
    return out.str();
}

Results fitResults(const FitReport& report, Edition edition) {
    const SwingFitResult& fit = report.fit;
    Results results;
    Record drag;
    drag.add("b_model", fit.bModel).add("b_fitted", fit.bFitted).add("b_uncertainty", fit.uB);
    Record largest;
    largest.add("fitted_curve", degrees(report.largestFitted))
        .add("dialogue", degrees(report.largestDialogue));
    // The prefix gives names such as result_value and largest_deflection_deg_dialogue when the
    // record is laid out flat, where a bare "value" or "dialogue" would say too little.
    results.record.add("vs", fit.vs)
        .add("vs_uncertainty", report.uVs)
        .add("result", resultRecord(report.result), Flatten::prefixed)
        .add("angular_speed_rad_s", fit.omega0)
        .add("impact_time_s", fit.impactTime)
        .add("drag", std::move(drag))
        .add("residual_rms_deg", degrees(fit.residualRms))
        .add("points", static_cast<double>(fit.last + 1 - fit.first))
        .add("largest_deflection_deg", std::move(largest), Flatten::prefixed);
    // A pointer spares a copy of the measured points for each of the two functions below; it is
    // also why `report` must not be a temporary that ends before they run.
    const FitReport* r = &report;
    results.rows = Rows{
        {"line", "t_s", "theta_deg", "fitted_deg", "residual_deg", "in_fit"},
        [r](const Rows::Take& take) {
            const std::vector<AnglePoint>& points = r->data.points;
            std::vector<double> times;
            times.reserve(points.size());
            for (const AnglePoint& p : points) {
                times.push_back(p.t);
            }
            // The curve is evaluated for the whole recording in one call, not just for the fitted
            // range, so points left out of the fit get a residual too. This happens when the rows
            // are asked for, not when the results are built.
            const std::vector<double> curve = fittedAngles(r->fit, times);
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Both ends are included, matching the number of points given in the record.
                const bool in = i >= r->fit.first && i <= r->fit.last;
                // Points, line numbers and curve values are matched by index, so the three lists
                // must keep the same order. The residual is measured minus fitted: 10.2 degrees
                // against a curve at 10.0 gives +0.2.
                take({static_cast<double>(r->data.lines[i]), points[i].t, degrees(points[i].theta),
                      degrees(curve[i]), degrees(points[i].theta - curve[i]), in});
            }
        }};
    results.text = [r, edition](std::ostream& out) { writeText(out, *r, edition); };
    return results;
}

}  // namespace kyvadlo
