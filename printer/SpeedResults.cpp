#include "printer/SpeedResults.h"

#include <array>
#include <sstream>

#include "printer/JsonPrinter.h"
#include "printer/ParametersRecord.h"
#include "printer/TextLines.h"

namespace kyvadlo {

namespace {

// The inputs of the type B budget, in the order of SpeedStatistics::shares.
std::array<const char*, 5> shareNames(Measured measured) {
    return {"ms", "mk", "r", "l", measuredName(measured)};
}

// Statistics are worth showing for a series, or once uncertainties are given.
bool hasStatistics(const SpeedReport& r) {
    return r.measurements.size() > 1 || r.uncertainties.any();
}

const char* textLabelOfValue(Measured measured) {
    switch (measured) {
        case Measured::angle:
            return "Vychylka f=";
        case Measured::x:
            return "Souradnice x=";
        case Measured::y:
            return "Souradnice y=";
    }
    return "";
}

void writeTextStatistics(std::ostream& out, const SpeedReport& r, const SpeedStatistics& s) {
    writeTextLine(out, "Prumer vs=", Real::checked(s.mean));
    if (s.uA) {
        writeTextLine(out, "Nejistota typu A uA=", Real::checked(*s.uA));
    }
    if (s.uB) {
        writeTextLine(out, "Nejistota typu B uB=", Real::checked(*s.uB));
        // The measured value by its symbol in the dialogue: f, x or y.
        std::array<const char*, 5> names = shareNames(r.measured);
        names[4] = r.measured == Measured::angle ? "f" : names[4];
        for (std::size_t i = 0; i < s.shares.size(); ++i) {
            if (s.shares[i]) {
                writeTextLine(out, std::string("  podil ") + names[i] + "=",
                              Real::checked(*s.shares[i]));
            }
        }
        writeTextLine(out, "Kombinovana nejistota uC=", Real::checked(*s.uCombined));
    }
}

void writeText(std::ostream& out, const SpeedReport& r) {
    for (std::size_t i = 0; i < r.measurements.size(); ++i) {
        const SpeedMeasurement& m = r.measurements[i];
        out << (i == 0 ? "" : "\n");
        writeTextLine(out, textLabelOfValue(r.measured), m.value);
        writeTextLine(out, "Rychlost bez odporu vs=", m.withoutDrag);
        writeTextLine(out, "Rychlost s odporem vs=", m.withDrag);
    }
    if (!hasStatistics(r)) {
        return;
    }
    out << "\nBez odporu vzduchu:\n";
    writeTextStatistics(out, r, r.withoutDrag);
    out << "\nS odporem vzduchu:\n";
    writeTextStatistics(out, r, r.withDrag);
}

// One row a measurement, then one a statistic; the first field names the row.
Rows csvRows(const SpeedReport& r) {
    return {{"row", "value", "without_drag", "with_drag"}, [&r](const Rows::Take& take) {
                for (std::size_t i = 0; i < r.measurements.size(); ++i) {
                    const SpeedMeasurement& m = r.measurements[i];
                    take({std::to_string(i + 1), m.value.value(), m.withoutDrag.value(),
                          m.withDrag.value()});
                }
                if (!hasStatistics(r)) {
                    return;
                }
                const SpeedStatistics& a = r.withoutDrag;
                const SpeedStatistics& b = r.withDrag;
                const auto row = [&](const std::string& name, std::optional<double> value,
                                     std::optional<double> without, std::optional<double> with) {
                    take({name, numberCell(value), numberCell(without), numberCell(with)});
                };
                row("mean", r.meanInput, a.mean, b.mean);
                if (a.uA) {
                    row("u_a", std::nullopt, a.uA, b.uA);
                }
                if (a.uB) {
                    row("u_b", std::nullopt, a.uB, b.uB);
                    const InputUncertainties& u = r.uncertainties;
                    const std::array<std::optional<double>, 5> given = {u.ms, u.mk, u.r, u.l,
                                                                        u.measured};
                    const std::array<const char*, 5> names = shareNames(r.measured);
                    for (std::size_t i = 0; i < given.size(); ++i) {
                        if (given[i]) {
                            row(std::string("share_") + names[i], given[i], a.shares[i],
                                b.shares[i]);
                        }
                    }
                    row("u_combined", std::nullopt, a.uCombined, b.uCombined);
                }
            }};
}

Record statisticsRecord(const SpeedReport& r, const SpeedStatistics& s) {
    std::optional<Record> shares;
    if (s.uB) {
        shares.emplace();
        const std::array<const char*, 5> names = shareNames(r.measured);
        for (std::size_t i = 0; i < s.shares.size(); ++i) {
            if (s.shares[i]) {
                shares->add(names[i], *s.shares[i]);
            }
        }
    }
    Record record;
    record.add("mean", s.mean)
        .add("u_a", s.uA)
        .add("u_b", s.uB)
        .add("u_combined", s.uCombined)
        .add("shares", std::move(shares));
    return record;
}

const char* jsonMeasured(Measured measured) {
    switch (measured) {
        case Measured::angle:
            return "angle_deg";
        case Measured::x:
            return "x_m";
        case Measured::y:
            return "y_m";
    }
    return "";
}

}  // namespace

Results speedResults(const SpeedReport& report) {
    Rows measurements{{"value", "without_drag", "with_drag"}, [&report](const Rows::Take& take) {
                          for (const SpeedMeasurement& m : report.measurements) {
                              take({m.value.value(), m.withoutDrag.value(), m.withDrag.value()});
                          }
                      }};
    Results results;
    results.record.add("parameters", parametersRecord(report.parameters))
        .add("measured", jsonMeasured(report.measured))
        .add("measurements", std::move(measurements))
        .add("without_drag", statisticsRecord(report, report.withoutDrag))
        .add("with_drag", statisticsRecord(report, report.withDrag));
    results.rows = csvRows(report);
    results.text = [&report](std::ostream& out) { writeText(out, report); };
    return results;
}

std::string speedJson(const PendulumParameters& p, Measured measured,
                      const std::vector<Real>& values, const InputUncertainties& uncertainties) {
    const SpeedReport report = computeSpeedReport(p, measured, values, uncertainties);
    std::ostringstream out;
    printJson(out, speedResults(report).record);
    return out.str();
}

}  // namespace kyvadlo
