/*
 * Writes a finished speed report as text, csv or json. All three forms go over the measurements
 * first and then over the statistics of the two models, without and with drag. Optional statistics
 * decide what appears, and the shares of the uncertainty budget are matched to their names by
 * position alone. Text and csv leave the statistics out for a single value without uncertainties,
 * while json writes them regardless.
 */
#include "cli/SpeedOutput.h"

#include <array>
#include <string>
#include <vector>

#include "cli/CsvWriter.h"
#include "cli/JsonWriter.h"
#include "cli/TextLines.h"

namespace kyvadlo {

namespace {

// The inputs of the type B budget, in the order of SpeedStatistics::shares.
std::array<const char*, 5> shareNames(Measured measured) {
    // The position is the only link between a name and its share, so a change of order here has to
    // be made in the shares and in the array of given uncertainties in writeCsv as well.
    return {"ms", "mk", "r", "l", measuredName(measured)};
}

// Statistics are worth showing for a series, or once uncertainties are given.
bool hasStatistics(const SpeedReport& r) {
    // One value without uncertainties has only a mean equal to itself, which would repeat the line
    // above it.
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
    // Each uncertainty is optional and printed only when present. The combined one is dereferenced
    // without a test of its own, so it has to be set whenever uB is.
    if (s.uA) {
        writeTextLine(out, "Nejistota typu A uA=", Real::checked(*s.uA));
    }
    if (s.uB) {
        writeTextLine(out, "Nejistota typu B uB=", Real::checked(*s.uB));
        // The measured value by its symbol in the dialogue: f, x or y.
        std::array<const char*, 5> names = shareNames(r.measured);
        // Only the angle differs from its option name; x and y already are the symbols wanted.
        names[4] = r.measured == Measured::angle ? "f" : names[4];
        for (std::size_t i = 0; i < s.shares.size(); ++i) {
            // Inputs without a share are skipped, but the index still advances, so the later names
            // keep their places.
            if (s.shares[i]) {
                writeTextLine(out, std::string("  podil ") + names[i] + "=",
                              Real::checked(*s.shares[i]));
            }
        }
        writeTextLine(out, "Kombinovana nejistota uC=", Real::checked(*s.uCombined));
    }
}

// The dialogue's lines of choice 2 for each value, then the statistics of
// both models in the same style.
void writeText(std::ostream& out, const SpeedReport& r) {
    for (std::size_t i = 0; i < r.measurements.size(); ++i) {
        const SpeedMeasurement& m = r.measurements[i];
        // The blank line goes between measurements, so the output does not start with one.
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
void writeCsv(std::ostream& out, const SpeedReport& r, char separator) {
    writeCsvLine(out, {"row", "value", "without_drag", "with_drag"}, separator);
    for (std::size_t i = 0; i < r.measurements.size(); ++i) {
        const SpeedMeasurement& m = r.measurements[i];
        // Rows are numbered from 1, so the first field holds a number for a measurement and a word
        // for a statistic.
        writeCsvLine(out,
                     {std::to_string(i + 1), csvNumber(m.value.value()),
                      csvNumber(m.withoutDrag.value()), csvNumber(m.withDrag.value())},
                     separator);
    }
    if (!hasStatistics(r)) {
        return;
    }
    const SpeedStatistics& a = r.withoutDrag;
    const SpeedStatistics& b = r.withDrag;
    // Keeps each statistic at the four columns of the header; a column that has no meaning for a
    // row is passed as nullopt, not as zero.
    const auto row = [&](const std::string& name, std::optional<double> value,
                         std::optional<double> without, std::optional<double> with) {
        writeCsvLine(out, {name, csvNumber(value), csvNumber(without), csvNumber(with)}, separator);
    };
    row("mean", r.meanInput, a.mean, b.mean);
    // Only the model without drag is asked whether a statistic exists. This relies on both models
    // having the same ones, as they come from the same series and the same uncertainties.
    if (a.uA) {
        row("u_a", std::nullopt, a.uA, b.uA);
    }
    if (a.uB) {
        row("u_b", std::nullopt, a.uB, b.uB);
        const InputUncertainties& u = r.uncertainties;
        const std::array<std::optional<double>, 5> given = {u.ms, u.mk, u.r, u.l, u.measured};
        const std::array<const char*, 5> names = shareNames(r.measured);
        for (std::size_t i = 0; i < given.size(); ++i) {
            // The test is on the given uncertainty, not on the share. With only --u-ms 0.0001
            // there is one such row, share_ms: its value column holds 0.0001, the input itself,
            // and the other two hold the shares in each model.
            if (given[i]) {
                row(std::string("share_") + names[i], given[i], a.shares[i], b.shares[i]);
            }
        }
        row("u_combined", std::nullopt, a.uCombined, b.uCombined);
    }
}

Json statisticsJson(const SpeedReport& r, const SpeedStatistics& s) {
    Json shares;
    // Without a type B uncertainty, shares stays a default Json, yet the key is still written, so
    // the object has the same keys for any report.
    if (s.uB) {
        Json::Members members;
        const std::array<const char*, 5> names = shareNames(r.measured);
        for (std::size_t i = 0; i < s.shares.size(); ++i) {
            if (s.shares[i]) {
                members.emplace_back(names[i], *s.shares[i]);
            }
        }
        shares = Json::object(std::move(members));
    }
    return Json::object({{"mean", s.mean},
                         {"u_a", s.uA},
                         {"u_b", s.uB},
                         {"u_combined", s.uCombined},
                         {"shares", shares}});
}

// The unit is part of the word, so a reader of the json knows how to take the \"value\" of each
// measurement.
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

void writeJson(std::ostream& out, const SpeedReport& r) {
    Json::Elements measurements;
    // The elements keep the order of the input list, which is what ties them to it, as they carry
    // no number of their own.
    for (const SpeedMeasurement& m : r.measurements) {
        measurements.push_back(Json::object({{"value", m.value.value()},
                                             {"without_drag", m.withoutDrag.value()},
                                             {"with_drag", m.withDrag.value()}}));
    }
    Json::object({{"parameters", parametersJson(r.parameters)},
                  {"measured", jsonMeasured(r.measured)},
                  {"measurements", Json::array(std::move(measurements))},
                  {"without_drag", statisticsJson(r, r.withoutDrag)},
                  {"with_drag", statisticsJson(r, r.withDrag)}})
        .write(out);
}

}  // namespace

// The separator matters to csv alone; the other two forms take nothing from the style but the
// choice itself.
void writeSpeedReport(std::ostream& out, const SpeedReport& report, const OutputStyle& style) {
    switch (style.format) {
        case OutputFormat::text:
            writeText(out, report);
            break;
        case OutputFormat::csv:
            writeCsv(out, report, style.separator);
            break;
        case OutputFormat::json:
            writeJson(out, report);
            break;
    }
}

}  // namespace kyvadlo
