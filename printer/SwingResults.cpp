/*
 * Lays out two kinds of swing results. swingResults reports the first swing of both models, with
 * and without drag, as a record and as text; swingSamples gives a table of angles over time, made
 * while it is printed. Angles are held in radians and turned into degrees on the way out, except
 * the difference, which stays in radians. Both functions copy what they need into their lambdas.
 */
#include "printer/SwingResults.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "physics/PhysicalConstants.h"
#include "real/Real.h"
#include "text/NumberText.h"
#include "texts/DialogueTexts.h"
#include "texts/ResultTexts.h"

namespace kyvadlo {

namespace {

double degrees(double rad) {
    return rad * degreesPerRadian;
}

// The decimals that show every multiple of the interval exactly: 3 for 1 ms.
int decimalsOf(double interval) {
    // Tries 0, 1, 2 decimals and so on until the scaled interval is whole: 0.125 gives 1.25, 12.5,
    // then 125, so 3.
    for (int d = 0; d < 12; ++d) {
        const double scaled = interval * std::pow(10.0, d);
        // The tolerance forgives the binary error of numbers such as 0.001. It is relative, so a
        // small interval that rounds to 0 does not pass as whole.
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * scaled) {
            return d;
        }
    }
    // Reached by very fine intervals such as 1e-12, and by 0, for which the strict comparison
    // fails at each step.
    return 12;
}

std::string fixedReal(double v) {
    return formatRealFixed(Real::checked(v));
}

void writeTextFor(std::ostream& out, std::string_view title, const std::optional<FirstSwing>& f,
                  Edition edition) {
    const auto label = [edition](ResultText key) { return resultText(edition, key); };
    out << title << "\n";
    // No swing means that no turning point was found, so the line names the time limit
    // longestSwing instead of an angle.
    if (!f) {
        const std::string seconds = fixedReal(longestSwing);
        const Placeholder t[] = {{"t", seconds}};
        out << filledIn(label(ResultText::noLargestDeflection), t) << "\n";
    } else if (f->overTheTop) {
        // Here the time is written without an angle; the json has a null deflection in this case.
        out << label(ResultText::overTheTopAt) << fixedReal(f->t) << "\n";
    } else {
        out << label(ResultText::largestDeflection) << fixedReal(degrees(f->theta)) << "\n";
        out << label(ResultText::atTime) << fixedReal(f->t) << "\n";
    }
}

// Made whole before it goes out: a number beyond the dialogue's format
// stops it with nothing written.
void writeText(std::ostream& out, const SwingReport& r, Edition edition) {
    std::ostringstream text;
    writeTextFor(text, dialogueText(edition, DialogueText::withoutDragHeading), r.withoutDrag,
                 edition);
    text << "\n";
    writeTextFor(text, dialogueText(edition, DialogueText::withDragHeading), r.withDrag, edition);
    text << "\n";
    if (r.balanceRoot) {
        text << resultText(edition, ResultText::balanceRoot) << fixedReal(degrees(*r.balanceRoot))
             << "\n";
    }
    if (r.difference) {
        // Written in the default format and not the fixed one used for the angles and times.
        text << resultText(edition, ResultText::difference)
             << formatRealDefault(Real::checked(*r.difference)) << "\n";
    }
    out << text.str();
}

// One model's first swing, or none, which becomes null under the model's name. The step comes from
// the model and not from the swing, so the caller must pass the two that belong together.
std::optional<Record> firstSwingRecord(const std::optional<FirstSwing>& f,
                                       const SwingModel& model) {
    if (!f) {
        return std::nullopt;
    }
    Record r;
    r.add("over_the_top", f->overTheTop)
        .add("t_s", f->t)
        .add("deflection_deg",
             f->overTheTop ? std::nullopt : std::optional<double>(degrees(f->theta)))
        .add("step_s", model.step);
    return r;
}

}  // namespace

Results swingResults(const SwingReport& report, Edition edition) {
    Results results;
    results.record
        .add("without_drag", firstSwingRecord(report.withoutDrag, report.models.withoutDrag))
        .add("with_drag", firstSwingRecord(report.withDrag, report.models.withDrag))
        .add("balance_root_deg", report.balanceRoot
                                     ? std::optional<double>(degrees(*report.balanceRoot))
                                     : std::nullopt)
        .add("difference_rad", report.difference);
    // The report is captured by value, so the text can be written after the caller's report is
    // gone.
    results.text = [report, edition](std::ostream& out) { writeText(out, report, edition); };
    return results;
}

Results swingSamples(const SwingModels& models, double interval, double until) {
    Results results;
    // Worked out once, so that all times in the column have the same number of decimals.
    const int decimals = decimalsOf(interval);
    results.rows = Rows{{"t_s", "theta_without_drag_deg", "theta_with_drag_deg"},
                        [models, interval, until, decimals](const Rows::Take& take) {
                            // Each sample is handed on as it comes and none are kept, so a long
                            // run needs no more memory than a short one.
                            forEachSample(models, interval, until, [&](const SwingSample& s) {
                                take({FixedDecimals{s.t, decimals}, degrees(s.thetaWithoutDrag),
                                      degrees(s.thetaWithDrag)});
                            });
                        }};
    return results;
}

}  // namespace kyvadlo
