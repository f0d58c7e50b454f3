// The lab on the page: the program's computations called from the page's
// script (page/compute.js), each answering with the text that the matching
// command writes with --format json (or csv, with the separator asked
// for), by the same printer, or with the failure's code and its words. The swing and the balance
// graph hand over their numbers as arrays of doubles for the page to draw.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/AnalysisFailure.h"
#include "analysis/DecimalNumber.h"
#include "analysis/DeflectionReport.h"
#include "analysis/FitReport.h"
#include "analysis/RoundedResult.h"
#include "analysis/SpeedReport.h"
#include "analysis/TableReport.h"
#include "figure/FigureJson.h"
#include "figure/FigureLayout.h"
#include "physics/Swing.h"
#include "plots/BalanceFigure.h"
#include "plots/FitFigure.h"
#include "plots/SwingFigure.h"
#include "printer/CsvPrinter.h"
#include "printer/DeflectionResults.h"
#include "printer/FailureWords.h"
#include "printer/FitResults.h"
#include "printer/JsonPrinter.h"
#include "printer/SpeedResults.h"
#include "printer/TableResults.h"
#include "real/RunTimeError.h"
#include "texts/FailureTexts.h"
#include "web/LabJson.h"

namespace {

using namespace kyvadlo;

// The last answer, kept until the next call: the page copies it at once.
std::string answer;
std::vector<double> samples;
// The last fit that gave results, for its picture; none after a refused file.
std::optional<FitReport> fitted;

const char* give(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

Language languageOf(int czech) {
    return czech != 0 ? Language::czech : Language::english;
}

PendulumParameters parametersOf(double ms, double mk, double r, double l) {
    return PendulumParameters{Real::checked(ms), Real::checked(mk), Real::checked(r),
                              Real::checked(l)};
}

std::string failure(int code, std::string_view words) {
    LabJson json;
    json.open();
    json.member("error");
    json.open();
    json.member("code").number(code);
    json.member("message").text(words);
    json.close();
    json.close();
    return json.str();
}

// A range of speeds that gives no table, as the command line refuses it
// (status 2).
struct NoRows {};
constexpr int usageStatus = 2;

// Runs a computation; its failure becomes the answer with the code and words.
template <typename Fn>
const char* answerOf(Fn&& compute, Language language) {
    try {
        return give(compute());
    } catch (const AnalysisFailure& f) {
        return give(failure(f.code, failureWords(f.code, f.where, language)));
    } catch (const RunTimeError& e) {
        return give(failure(e.code, failureWords(e.code, ComputationStep::general, language)));
    } catch (const NoRows&) {
        return give(failure(usageStatus, std::string(failureText("failure.no_rows", language))));
    }
}

// What a call prints, as --format and --decimal-comma ask.
enum Printed { json = 0, csv = 1, csvWithDecimalComma = 2 };

std::string printed(const Results& results, int form) {
    std::ostringstream out;
    if (form == json) {
        printJson(out, results.record);
    } else if (form == csvWithDecimalComma) {
        printCsv(out, results, CsvStyle{';', true});
    } else {
        printCsv(out, results, CsvStyle{',', false});
    }
    return out.str();
}

std::optional<double> given(double u) {
    return std::isnan(u) ? std::nullopt : std::optional<double>(u);
}

}  // namespace

extern "C" {

// A number as the program reads one, with a decimal point or a decimal
// comma; NaN for anything else (nothing, two numbers, letters).
EMSCRIPTEN_KEEPALIVE double labReadNumber(const char* text) {
    const std::optional<Real> value = readNumberWithEitherMark(text);
    return value ? value->value() : std::nan("");
}

EMSCRIPTEN_KEEPALIVE const char* labDeflection(double ms, double mk, double r, double l, double vs,
                                               int form, int czech) {
    const Language language = languageOf(czech);
    return answerOf(
        [&] {
            const DeflectionReport report =
                computeDeflectionReport(parametersOf(ms, mk, r, l), Real::checked(vs));
            return printed(deflectionResults(report), form);
        },
        language);
}

// kind: 0 angle, 1 x, 2 y. An uncertainty of NaN was not given; k is the
// coverage factor of the expanded uncertainty (NaN: the command's 2). The
// CSV holds the summary of the statistics too.
EMSCRIPTEN_KEEPALIVE const char* labSpeed(double ms, double mk, double r, double l, int kind,
                                          const double* values, int count, double uMeasured,
                                          double uMs, double uMk, double uR, double uL, double k,
                                          int form, int czech) {
    const Language language = languageOf(czech);
    return answerOf(
        [&] {
            const Measured measured =
                kind == 1 ? Measured::x : (kind == 2 ? Measured::y : Measured::angle);
            std::vector<Real> series;
            for (int i = 0; i < count; ++i) {
                series.push_back(Real::checked(values[i]));
            }
            InputUncertainties u;
            u.ms = given(uMs);
            u.mk = given(uMk);
            u.r = given(uR);
            u.l = given(uL);
            u.measured = given(uMeasured);
            const SpeedReport report =
                computeSpeedReport(parametersOf(ms, mk, r, l), measured, series, u);
            SpeedPrinting printing;
            printing.summary = form != json;
            if (!std::isnan(k)) {
                printing.coverageFactor = k;
            }
            return printed(speedResults(report, printing), form);
        },
        language);
}

EMSCRIPTEN_KEEPALIVE const char* labTable(double ms, double mk, double r, double l, double from,
                                          double to, double step, int form, int czech) {
    const Language language = languageOf(czech);
    return answerOf(
        [&] {
            const SpeedRange range{Real::checked(from), Real::checked(to), Real::checked(step)};
            const std::optional<long long> rows = rowCount(range);
            if (!rows) {
                throw NoRows{};
            }
            const TableReport report = computeTableReport(parametersOf(ms, mk, r, l), range, *rows);
            return printed(tableResults(report), form);
        },
        language);
}

// A speed with its standard uncertainty u as a report states it: the
// rounded result, the relative uncertainty and the expanded one for the
// coverage factor k.
EMSCRIPTEN_KEEPALIVE const char* labResultLines(double value, double u, double k) {
    const ReportedResult result = reportResult(value, u, k);
    LabJson json;
    json.open();
    json.member("standard").text(resultStatement("vs", result.standard, "m/s"));
    json.member("expanded").text(resultStatement("vs", result.expanded, "m/s", k));
    json.member("relative_percent");
    if (result.relativePercent) {
        json.text(result.relativePercent->text);
    } else {
        json.null();
    }
    json.close();
    return give(json.str());
}

// The swing of both pendulums by the program's integrator: samples t, theta
// without drag, theta with drag (rad) every `interval` s up to `until`, in
// an array the page reads (labSamples, labSampleCount); the answer holds the
// first swing of each.
EMSCRIPTEN_KEEPALIVE const char* labSwing(double ms, double mk, double r, double l, double vs,
                                          double interval, double until, int czech) {
    const Language language = languageOf(czech);
    samples.clear();
    return answerOf(
        [&] {
            const PendulumParameters p = parametersOf(ms, mk, r, l);
            const SwingModels models = swingModels(p, Real::checked(vs));
            forEachSample(models, interval, until, [](const SwingSample& s) {
                samples.push_back(s.t);
                samples.push_back(s.thetaWithoutDrag);
                samples.push_back(s.thetaWithDrag);
            });
            const auto first = [](LabJson& json, const std::optional<FirstSwing>& swing) {
                if (!swing) {
                    json.null();
                    return;
                }
                json.open();
                json.member("over_the_top").flag(swing->overTheTop);
                json.member("t").number(swing->t);
                json.member("theta").number(swing->theta);
                json.close();
            };
            LabJson json;
            json.open();
            json.member("without_drag");
            first(json, findFirstSwing(models.withoutDrag));
            json.member("with_drag");
            first(json, findFirstSwing(models.withDrag));
            json.close();
            return json.str();
        },
        language);
}

EMSCRIPTEN_KEEPALIVE const double* labSamples() {
    return samples.data();
}

EMSCRIPTEN_KEEPALIVE int labSampleCount() {
    return static_cast<int>(samples.size());
}

// The report pictures laid out at width x height for the page to draw:
// the balance graph (both sides, the root marked) and theta(t) of the swing.
EMSCRIPTEN_KEEPALIVE const char* labBalanceScene(double ms, double mk, double r, double l,
                                                 double vs, double width, double height,
                                                 int czech) {
    const Language language = languageOf(czech);
    return answerOf(
        [&] {
            const PendulumParameters p = parametersOf(ms, mk, r, l);
            const DeflectionReport report = computeDeflectionReport(p, Real::checked(vs));
            return sceneToJson(layOutFigure(
                balanceFigure(p, Real::checked(vs), report.coefficients, language), width, height));
        },
        language);
}

EMSCRIPTEN_KEEPALIVE const char* labSwingScene(double ms, double mk, double r, double l, double vs,
                                               double width, double height, int czech) {
    const Language language = languageOf(czech);
    return answerOf(
        [&] {
            const PendulumParameters p = parametersOf(ms, mk, r, l);
            return sceneToJson(layOutFigure(
                swingFigure(p, Real::checked(vs), std::nullopt, language), width, height));
        },
        language);
}

// The fit of a tracked swing from the file's bytes: the json of the fit
// command for them (the results, or the problem of a refused file). A
// pivot of NaN was not given (positions are then from the suspension
// point). The picture of a fit that gave results follows from
// labFitScene.
EMSCRIPTEN_KEEPALIVE const char* labFit(double ms, double mk, double r, double l, const char* bytes,
                                        int size, double pivotX, double pivotY, int yDown,
                                        int fitDrag, int czech) {
    const Language language = languageOf(czech);
    fitted.reset();
    return answerOf(
        [&] {
            FitRequest request;
            request.parameters = parametersOf(ms, mk, r, l);
            if (!std::isnan(pivotX) && !std::isnan(pivotY)) {
                request.reading.geometry.pivotX = pivotX;
                request.reading.geometry.pivotY = pivotY;
            }
            request.reading.geometry.yDown = yDown != 0;
            request.fit.fitDrag = fitDrag != 0;
            std::size_t at = 0;
            const std::size_t total = size > 0 ? static_cast<std::size_t>(size) : 0;
            FitOutcome outcome = computeFitReport(
                [&](char* buffer, std::size_t wanted) {
                    const std::size_t n = std::min(wanted, total - at);
                    std::memcpy(buffer, bytes + at, n);
                    at += n;
                    return n;
                },
                request);
            if (auto* report = std::get_if<FitReport>(&outcome)) {
                fitted = std::move(*report);
                return fitJson(FitOutcome(*fitted));
            }
            return fitJson(outcome);
        },
        language);
}

// The picture of the last fit laid out at width x height; null without one.
EMSCRIPTEN_KEEPALIVE const char* labFitScene(double width, double height, int czech) {
    const Language language = languageOf(czech);
    if (!fitted) {
        return give("null");
    }
    return answerOf(
        [&] { return sceneToJson(layOutFigure(fitFigure(*fitted, language), width, height)); },
        language);
}

}  // extern "C"

int main() {
    return 0;
}
