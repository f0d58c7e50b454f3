// Micro-benchmarks of the hot pieces of one run, each next to the C library
// routine that does the nearest job, so their ratio survives a noisy machine.
//
// With --tsv the program prints one line per benchmark, the median CPU time
// of its repetitions in nanoseconds: "name<TAB>ns". Without it, the usual
// console report.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/MeasurementTable.h"
#include "analysis/SwingFit.h"
#include "dialogue/RunState.h"
#include "figure/FigureLayout.h"
#include "graphics/BalanceGraph.h"
#include "graphics/Graphics.h"
#include "graphics/PresentationBackend.h"
#include "graphics/SwingFrame.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PendulumParameters.h"
#include "physics/Swing.h"
#include "plots/BalanceFigure.h"
#include "plots/SwingFigure.h"
#include "render/CairoRenderer.h"
#include "render/SvgWriter.h"
#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"
#include "text/CharSource.h"
#include "text/NumberText.h"

namespace {

using namespace kyvadlo;

// What the choice-1 run with the typical data prints: coordinates, degrees,
// coefficients and the drag coefficient.
constexpr std::array<double, 8> screenValues = {0.83495,  0.44968,   56.61083, 0.09520,
                                                19.61954, -10.79687, 0.00243,  56.51410};
// The parameter file's values.
constexpr std::array<double, 4> fileValues = {
    typicalParameters.ms.value(), typicalParameters.mk.value(), typicalParameters.r.value(),
    typicalParameters.l.value()};

// A typed line, read in place: no copy per read.
class LineSource : public CharSource {
public:
    explicit LineSource(std::string_view text) : text_(text) {}
    std::optional<unsigned char> peek() override {
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        return static_cast<unsigned char>(text_[pos_]);
    }
    void take() override { ++pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

constexpr std::string_view typedSpeed = "56.61083\r\n";

void formatRealFixed(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s =
            kyvadlo::formatRealFixed(Real::checked(screenValues[i++ % screenValues.size()]));
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(formatRealFixed);

void snprintfFixed(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.5f", screenValues[i++ % screenValues.size()]);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(snprintfFixed);

void formatRealDefault(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s =
            kyvadlo::formatRealDefault(Real::checked(fileValues[i++ % fileValues.size()]));
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(formatRealDefault);

void snprintfDefault(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%17.10E", fileValues[i++ % fileValues.size()]);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(snprintfDefault);

void readReal(benchmark::State& state) {
    for (auto _ : state) {
        LineSource line(typedSpeed);
        benchmark::DoNotOptimize(kyvadlo::readReal(line));
    }
}
BENCHMARK(readReal);

void strtodToken(benchmark::State& state) {
    const std::string line(typedSpeed);
    for (auto _ : state) {
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtod(line.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(strtodToken);

void findDragDeflection(benchmark::State& state) {
    const BalanceCoefficients c = typicalCoefficients();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kyvadlo::findDragDeflection(c));
    }
}
BENCHMARK(findDragDeflection);

// Opening graphics (which clears the framebuffer), the angle scale, and the
// axes and both curves over 3000 steps: the picture of the typical run.
void drawBalanceGraph(benchmark::State& state) {
    RunState run;
    run.coefficients = typicalCoefficients();
    Graphics graphics({framebufferOnlyCandidate()});
    for (auto _ : state) {
        kyvadlo::drawBalanceGraph(graphics, run.coefficients);
        benchmark::DoNotOptimize(graphics.frame().pixels().data());
        graphics.close();
    }
}
BENCHMARK(drawBalanceGraph)->Unit(benchmark::kMicrosecond);

// One frame of the animation of the typical swing at 50 frames a second:
// 20 ms more of both integrations and the whole frame drawn afresh.
void swingFrame(benchmark::State& state) {
    const SwingModels models = swingModels(typicalParameters, typicalSpeed);
    SwingIntegration withoutDrag(models.withoutDrag);
    SwingIntegration withDrag(models.withDrag);
    Framebuffer frame;
    double t = 0.0;
    for (auto _ : state) {
        t += 0.020;
        drawSwingFrameAt(frame, withoutDrag, withDrag, t);
        benchmark::DoNotOptimize(frame.pixels().data());
    }
}
BENCHMARK(swingFrame)->Unit(benchmark::kMicrosecond);

// The numbers of `kyvadlo swing --format json` for the typical run: both
// first swings integrated and the drag search.
void swingNumbers(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeSwingNumbers(typicalParameters, typicalSpeed));
    }
}
BENCHMARK(swingNumbers)->Unit(benchmark::kMicrosecond);

// `kyvadlo speed --data` reading a class's spreadsheet export of 100000
// rows: two columns with decimal commas, the first kept. The goal, a
// million rows a second, keeps the largest file that the reader takes
// (a million rows) within a second.
void readMeasurementTable(benchmark::State& state) {
    std::string bytes = "uhel;student\r\n";
    for (int i = 0; i < 100000; ++i) {
        bytes += std::to_string(50 + i % 10) + "," + std::to_string(i % 97) + ";Jana\r\n";
    }
    for (auto _ : state) {
        TableReader reader(
            {}, [](const TableStart&) { return ColumnChoice(std::vector<std::size_t>{0}); });
        reader.add(bytes);
        benchmark::DoNotOptimize(reader.finish());
    }
}
BENCHMARK(readMeasurementTable)->Unit(benchmark::kMillisecond);

// `kyvadlo swing --svg` for the typical run: the swing sampled, described,
// laid out at 480 x 300 points and written as SVG.
void swingReportSvg(benchmark::State& state) {
    for (auto _ : state) {
        const Figure f =
            swingFigure(typicalParameters, typicalSpeed, std::nullopt, Language::english);
        benchmark::DoNotOptimize(writeSvg(layOutFigure(f, 480, 300)));
    }
}
BENCHMARK(swingReportSvg)->Unit(benchmark::kMicrosecond);

// `kyvadlo graph --png --style report` for the typical run without the
// file: the balance equation described, laid out and drawn by cairo into a
// 1600 x 1000 PNG (cairo loaded before the first run).
void balanceReportPng(benchmark::State& state) {
    const Figure f =
        balanceFigure(typicalParameters, typicalSpeed, typicalCoefficients(), Language::english);
    try {
        benchmark::DoNotOptimize(renderPng(layOutFigure(f, 1600, 1000)));
    } catch (const RenderError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPng(layOutFigure(f, 1600, 1000)));
    }
}
BENCHMARK(balanceReportPng)->Unit(benchmark::kMillisecond);

// `kyvadlo fit` of the first swing out and back of the typical run filmed
// with 0.2 degrees of noise (the fit alone: no reading, no type B).
void fitFirstSwing(benchmark::State& state, double fps) {
    const auto points =
        filmSwing(typicalParameters, 300, {fps, 0.11, 2.0, modelDragOf(typicalParameters), 0.2, 1});
    for (auto _ : state) {
        benchmark::DoNotOptimize(fitSwing(typicalParameters, points, {}));
    }
}
void fitAt30Fps(benchmark::State& state) {
    fitFirstSwing(state, 30);
}
BENCHMARK(fitAt30Fps)->Unit(benchmark::kMillisecond);
void fitAt240Fps(benchmark::State& state) {
    fitFirstSwing(state, 240);
}
BENCHMARK(fitAt240Fps)->Unit(benchmark::kMillisecond);

// Prints the median CPU time of each benchmark's repetitions as "name<TAB>ns": CPU
// time, so that a moment the process spends descheduled on a busy machine
// does not count.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::cout << run.run_name.function_name << "\t-\n";
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const double ns = run.GetAdjustedCPUTime() /
                                  benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
                std::cout << run.run_name.function_name << '\t' << ns << '\n';
            }
        }
        std::cout.flush();
    }
};

}  // namespace

int main(int argc, char** argv) {
    bool tsv = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tsv") == 0) {
            tsv = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    if (tsv) {
        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
