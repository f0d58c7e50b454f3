/*
 * Lays out a speed report for the three output formats. speedResults builds the json record at
 * once, but its measurements, the csv rows and the text are functions that read the report when
 * they are printed. The record, the summary table and the text all take the rounded result from
 * resultOf, so they state the same numbers for the same coverage factor. speedJson runs the whole
 * path from the inputs to a json string.
 */
#include "printer/SpeedResults.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

#include "analysis/RoundedResult.h"
#include "printer/JsonPrinter.h"
#include "printer/ParametersRecord.h"
#include "printer/TextLines.h"
#include "texts/DialogueTexts.h"
#include "texts/ResultTexts.h"

namespace kyvadlo {

namespace {

// The inputs of the type B budget, in the order of SpeedStatistics::shares.
std::array<const char*, 5> shareNames(Measured measured) {
    // The first four names are fixed and the fifth follows the measured quantity. Callers pair
    // names and shares by index, so a change of order here must be made in the shares and in
    // summaryRows' list of inputs too.
    return {"ms", "mk", "r", "l", measuredName(measured)};
}

// Statistics are worth showing for a series, or once uncertainties are given.
bool hasStatistics(const SpeedReport& r) {
    // One measurement without uncertainties gives false: the text then ends after the speeds and
    // csv gets no summary. The json carries its statistics either way.
    return r.measurements.size() > 1 || r.uncertainties.any();
}

// The standard uncertainty of a model's mean as a report states it: the
// combined one where inputs have uncertainties, else the type A one alone;
// none for a single value without input uncertainties.
std::optional<double> statedUncertainty(const SpeedStatistics& s) {
    return s.uCombined ? s.uCombined : s.uA;
}

// The rounded result with its standard and expanded uncertainty, or none where there is no
// uncertainty to round by. Callers must allow for none: the text leaves the lines out, json writes
// null and the summary stops early.
std::optional<ReportedResult> resultOf(const SpeedStatistics& s, double k) {
    const std::optional<double> u = statedUncertainty(s);
    if (!u) {
        return std::nullopt;
    }
    return reportResult(s.mean, *u, k);
}

std::string_view textLabelOfValue(Measured measured, Edition edition) {
    switch (measured) {
        case Measured::angle:
            return dialogueText(edition, DialogueText::angleResult);
        case Measured::x:
            return dialogueText(edition, DialogueText::xResult);
        case Measured::y:
            return dialogueText(edition, DialogueText::yResult);
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// Writes one model's block of lines. Lines whose numbers are absent are left out rather than
// written empty, so the block's length varies with what the report holds.
void writeTextStatistics(std::ostream& out, const SpeedReport& r, const SpeedStatistics& s,
                         double k, Edition edition) {
    const auto label = [edition](ResultText key) { return resultText(edition, key); };
    writeTextLine(out, label(ResultText::meanSpeed), Real::checked(s.mean));
    if (s.uA) {
        writeTextLine(out, label(ResultText::typeA), Real::checked(*s.uA));
    }
    if (s.uB) {
        writeTextLine(out, label(ResultText::typeB), Real::checked(*s.uB));
        // The measured value by its symbol in the dialogue: f, x or y.
        std::array<const char*, 5> names = shareNames(r.measured);
        // The symbol is changed in this local copy alone; csv and json keep the name from
        // shareNames.
        names[4] = r.measured == Measured::angle ? "f" : names[4];
        for (std::size_t i = 0; i < s.shares.size(); ++i) {
            // An input without a share has an empty slot, not a missing one, so i still points at
            // the right name: with shares for mk and l alone, i is 1 and 3.
            if (s.shares[i]) {
                const Placeholder name[] = {{"name", names[i]}};
                writeTextLine(out, filledIn(label(ResultText::share), name),
                              Real::checked(*s.shares[i]));
            }
        }
        // Read without a test of its own: a report with uB must also have uCombined.
        writeTextLine(out, label(ResultText::combined), Real::checked(*s.uCombined));
    }
    // The result as a report states it, then its expanded uncertainty.
    if (const std::optional<ReportedResult> result = resultOf(s, k)) {
        out << resultStatement("vs", result->standard, "m/s") << '\n';
        // The relative uncertainty can be absent even when there is a result; its line is then
        // skipped and the expanded one still follows.
        if (result->relativePercent) {
            const Placeholder value[] = {{"value", result->relativePercent->text}};
            out << filledIn(label(ResultText::relativeUncertainty), value) << '\n';
        }
        out << resultStatement("vs", result->expanded, "m/s", result->coverageFactor) << '\n';
    }
}

void writeText(std::ostream& out, const SpeedReport& r, double k, Edition edition) {
    const auto said = [edition](DialogueText key) { return dialogueText(edition, key); };
    for (std::size_t i = 0; i < r.measurements.size(); ++i) {
        const SpeedMeasurement& m = r.measurements[i];
        // The empty line goes between measurements, so the output does not begin with one.
        out << (i == 0 ? "" : "\n");
        writeTextLine(out, textLabelOfValue(r.measured, edition), m.value);
        writeTextLine(out, said(DialogueText::speedWithoutDragResult), m.withoutDrag);
        writeTextLine(out, said(DialogueText::speedWithDragResult), m.withDrag);
    }
    if (!hasStatistics(r)) {
        return;
    }
    // Both models are written by the same function, so their blocks differ only in the heading and
    // the numbers.
    out << '\n' << said(DialogueText::withoutDragHeading) << '\n';
    writeTextStatistics(out, r, r.withoutDrag, k, edition);
    out << '\n' << said(DialogueText::withDragHeading) << '\n';
    writeTextStatistics(out, r, r.withDrag, k, edition);
}

// Declared ahead because measurementRows uses it before its definition below.
const char* jsonMeasured(Measured measured);

// One row a measurement: its number, the measured value, both speeds, then
// what was measured and the parameters it was computed with, the same in
// every row, so that a row taken alone still says all of it.
Rows measurementRows(const SpeedReport& r) {
    // The 14 names here and the 14 cells handed to take below pair up by position, so a column
    // must be added or moved in both lists. The lambda holds a reference to the report, not a
    // copy.
    return {{"row", "value", "without_drag", "with_drag", "measured", "ms", "mk", "r", "l",
             "u_value", "u_ms", "u_mk", "u_r", "u_l"},
            [&r](const Rows::Take& take) {
                const PendulumParameters& p = r.parameters;
                const InputUncertainties& u = r.uncertainties;
                for (std::size_t i = 0; i < r.measurements.size(); ++i) {
                    const SpeedMeasurement& m = r.measurements[i];
                    // Numbered from 1, as text. An uncertainty that was not given becomes an empty
                    // cell, so that each row keeps its full width.
                    take({std::to_string(i + 1), m.value.value(), m.withoutDrag.value(),
                          m.withDrag.value(), std::string(jsonMeasured(r.measured)), p.ms.value(),
                          p.mk.value(), p.r.value(), p.l.value(), numberCell(u.measured),
                          numberCell(u.ms), numberCell(u.mk), numberCell(u.r), numberCell(u.l)});
                }
            }};
}

// The summary: one row a statistic of both models, the first field naming
// it; the value column holds the input's mean, a share's input uncertainty
// and the coverage factor.
Rows summaryRows(const SpeedReport& r, double k) {
    // The report is held by reference and k by value, since k is a parameter that is gone by the
    // time the rows are made.
    return {{"statistic", "value", "without_drag", "with_drag"}, [&r, k](const Rows::Take& take) {
                const SpeedStatistics& a = r.withoutDrag;
                const SpeedStatistics& b = r.withDrag;
                // Takes optionals so that a number missing from one column leaves an empty cell
                // and the others stay in place.
                const auto row = [&](const std::string& name, std::optional<double> value,
                                     std::optional<double> without, std::optional<double> with) {
                    take({name, numberCell(value), numberCell(without), numberCell(with)});
                };
                row("mean", r.meanInput, a.mean, b.mean);
                // The model without drag decides whether a row appears; the other model's number
                // goes in as it is, empty if it has none.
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
                        // The rows follow the inputs that were given an uncertainty, not the
                        // shares: with ms and r given, the rows are share_ms and share_r.
                        if (given[i]) {
                            row(std::string("share_") + names[i], given[i], a.shares[i],
                                b.shares[i]);
                        }
                    }
                    row("u_combined", std::nullopt, a.uCombined, b.uCombined);
                }
                const std::optional<ReportedResult> ra = resultOf(a, k);
                const std::optional<ReportedResult> rb = resultOf(b, k);
                // The result rows need both models. If either has no result, the table ends with
                // the statistics above.
                if (!ra || !rb) {
                    return;
                }
                // The rounded numbers with the decimals they are stated with.
                const auto stated = [](const RoundedNumber& n, int decimals) -> Cell {
                    // A number rounded to tens or hundreds may come with a negative count of
                    // decimals. It is already rounded, so 0 is enough: -1 becomes 0, while 3 stays
                    // 3.
                    return FixedDecimals{n.value, std::max(decimals, 0)};
                };
                take({"result_value", Cell(), stated(ra->standard.value, ra->standard.decimals),
                      stated(rb->standard.value, rb->standard.decimals)});
                take({"result_uncertainty", Cell(),
                      stated(ra->standard.uncertainty, ra->standard.decimals),
                      stated(rb->standard.uncertainty, rb->standard.decimals)});
                // Unlike the rows around it, this one goes out as a plain number without fixed
                // decimals, and empty where a model has no relative uncertainty.
                const auto percent = [](const ReportedResult& x) -> std::optional<double> {
                    return x.relativePercent ? std::optional<double>(x.relativePercent->value)
                                             : std::nullopt;
                };
                row("relative_percent", std::nullopt, percent(*ra), percent(*rb));
                take({"expanded_uncertainty", k,
                      stated(ra->expanded.uncertainty, ra->expanded.decimals),
                      stated(rb->expanded.uncertainty, rb->expanded.decimals)});
            }};
}

// The rounded result as numbers and once more as the finished statement in "text". None makes
// "result" null in statisticsRecord, so the key is there in either case.
std::optional<Record> resultRecord(const SpeedStatistics& s, double k) {
    const std::optional<ReportedResult> result = resultOf(s, k);
    if (!result) {
        return std::nullopt;
    }
    std::optional<double> relative;
    if (result->relativePercent) {
        relative = result->relativePercent->value;
    }
    Record record;
    record.add("value", result->standard.value.value)
        .add("uncertainty", result->standard.uncertainty.value)
        .add("relative_percent", relative)
        .add("coverage_factor", k)
        .add("expanded_uncertainty", result->expanded.uncertainty.value)
        .add("text", Cell(resultStatement("vs", result->standard, "m/s")));
    return record;
}

// One model's statistics as computed, unrounded, with the rounded ones apart under "result".
// Absent numbers are written as null, so the keys are the same for every report.
Record statisticsRecord(const SpeedReport& r, const SpeedStatistics& s, double k) {
    // Null without a type B uncertainty; otherwise an object with a key for each share present.
    // Here a missing share has no key at all, unlike the null of the other fields.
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
        .add("shares", std::move(shares))
        .add("result", resultRecord(s, k));
    return record;
}

// The measured quantity with its unit in the name, for json and csv. These words are separate from
// measuredName's, which label the shares.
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

Results speedResults(const SpeedReport& report, const SpeedPrinting& printing) {
    const double k = printing.coverageFactor;
    // Three columns are enough here, as the record tells the measured quantity and the parameters
    // once beside them. The csv rows below repeat them in every row.
    Rows measurements{{"value", "without_drag", "with_drag"}, [&report](const Rows::Take& take) {
                          for (const SpeedMeasurement& m : report.measurements) {
                              take({m.value.value(), m.withoutDrag.value(), m.withDrag.value()});
                          }
                      }};
    Results results;
    results.record.add("parameters", parametersRecord(report.parameters))
        .add("measured", jsonMeasured(report.measured))
        .add("measurements", std::move(measurements))
        .add("without_drag", statisticsRecord(report, report.withoutDrag, k))
        .add("with_drag", statisticsRecord(report, report.withDrag, k));
    results.rows = measurementRows(report);
    // Asking for the summary is not enough: without statistics to show, the second table stays
    // unset.
    if (printing.summary && hasStatistics(report)) {
        results.moreRows = summaryRows(report, k);
    }
    // The edition and k are copied, but the report is captured by reference, so this function must
    // not be called after the report is gone.
    results.text = [&report, k, edition = printing.edition](std::ostream& out) {
        writeText(out, report, k, edition);
    };
    return results;
}

std::string speedJson(const PendulumParameters& p, Measured measured,
                      const std::vector<Real>& values, const InputUncertainties& uncertainties) {
    // The report is a named local because the rows read it during printJson. The printing options
    // keep their defaults, so the coverage factor is 2.
    const SpeedReport report = computeSpeedReport(p, measured, values, uncertainties);
    std::ostringstream out;
    printJson(out, speedResults(report).record);
    return out.str();
}

}  // namespace kyvadlo
