/*
 * Writes swing results as Czech text, JSON or csv. The text and JSON writers take a finished
 * report and differ in how they treat a missing result: text leaves the line out or says so in
 * words, JSON writes null. The csv writer takes the models instead and writes each row as its
 * sample is produced. Angles arrive in radians and are turned into degrees on output, except the
 * difference, which stays in radians.
 */
#include "cli/SwingOutput.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/FullPrecision.h"
#include "cli/JsonWriter.h"
#include "physics/PhysicalConstants.h"
#include "real/Real.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

double degrees(double rad) {
    return rad * degreesPerRadian;
}

// The decimals that show every multiple of the interval exactly: 3 for 1 ms.
int decimalsOf(double interval) {
    // Tries powers of ten until the interval becomes whole: 0.25 gives 2.5, then 25, so 2. The
    // tolerance is relative, which absorbs rounding in the product and keeps a tiny value such as
    // 0.001 from passing as 0.
    for (int d = 0; d < 12; ++d) {
        const double scaled = interval * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * scaled) {
            return d;
        }
    }
    // The cap for intervals with no match, such as 1e-13, which is still only 0.01 at the last
    // try.
    return 12;
}

std::string fixedReal(double v) {
    return formatRealFixed(Real::checked(v));
}

void writeTextFor(std::ostream& out, const char* title, const std::optional<FirstSwing>& f) {
    out << title << "\n";
    // The empty case must come first, since the other two read through f. Over the top there is a
    // time but no largest deflection to print.
    if (!f) {
        out << "Bez nejvetsi vychylky do " << fixedReal(longestSwing) << " s\n";
    } else if (f->overTheTop) {
        out << "Pres vrchol v case t=" << fixedReal(f->t) << "\n";
    } else {
        out << "Nejvetsi vychylka f=" << fixedReal(degrees(f->theta)) << "\n";
        out << "V case t=" << fixedReal(f->t) << "\n";
    }
}

Json firstSwingJson(const std::optional<FirstSwing>& f, const SwingModel& model) {
    if (!f) {
        return Json();
    }
    // The step comes from the model, not the swing, so it is lost too when the whole object is
    // null.
    return Json::object({
        {"over_the_top", f->overTheTop},
        {"t_s", f->t},
        {"deflection_deg", f->overTheTop ? Json() : Json(degrees(f->theta))},
        {"step_s", model.step},
    });
}

}  // namespace

void writeSwingText(std::ostream& out, const SwingReport& r) {
    writeTextFor(out, "Bez odporu vzduchu:", r.withoutDrag);
    out << "\n";
    writeTextFor(out, "S odporem vzduchu:", r.withDrag);
    out << "\n";
    // Root and difference are independent of each other, and either line may be missing.
    if (r.balanceRoot) {
        out << "Koren rovnice k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f): f="
            << fixedReal(degrees(*r.balanceRoot)) << "\n";
    }
    if (r.difference) {
        out << "Rozdil (rad)=" << formatRealDefault(Real::checked(*r.difference)) << "\n";
    }
}

void writeSwingJson(std::ostream& out, const SwingReport& r) {
    Json::object({
                     {"without_drag", firstSwingJson(r.withoutDrag, r.models.withoutDrag)},
                     {"with_drag", firstSwingJson(r.withDrag, r.models.withDrag)},
                     {"balance_root_deg", r.balanceRoot ? Json(degrees(*r.balanceRoot)) : Json()},
                     {"difference_rad", r.difference},
                 })
        .write(out);
}

void writeSwingCsv(std::ostream& out, const SwingModels& models, double interval, double until,
                   char separator) {
    out << "t_s" << separator << "theta_without_drag_deg" << separator << "theta_with_drag_deg\n";
    const int decimals = decimalsOf(interval);
    char time[48];
    forEachSample(models, interval, until, [&](const SwingSample& s) {
        // The star takes the decimals from the argument, so every row has the same number: with
        // 0.25 the times read 0.00, 0.25, 0.50. snprintf cuts off a text longer than the buffer
        // instead of writing past it.
        std::snprintf(time, sizeof time, "%.*f", decimals, s.t);
        out << time << separator << fullPrecision(degrees(s.thetaWithoutDrag)) << separator
            << fullPrecision(degrees(s.thetaWithDrag)) << "\n";
    });
}

}  // namespace kyvadlo
