/*
 * Computes the swing after the impact for the model without drag and the one with it, and delivers
 * it as picture files, numbers or an animation. run reads and checks the options first, then
 * writes the pictures asked for, then the numbers; the animation is shown only when none of these
 * was requested. Each path builds its own models from the same parameters and speed. Run-time
 * errors of the computation are caught on each path and handed to failComputation, which does not
 * return.
 */
#include "cli/SwingCommand.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <string>

#include "analysis/SwingReport.h"
#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "cli/OutputOptions.h"
#include "cli/ParameterOptions.h"
#include "cli/PictureOptions.h"
#include "display/PictureShow.h"
#include "graphics/Graphics.h"
#include "graphics/SwingFrame.h"
#include "graphics/SwingPlot.h"
#include "physics/Swing.h"
#include "plots/SwingFigure.h"
#include "printer/Printer.h"
#include "printer/SwingResults.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

// More rows than any worksheet needs: a mistyped interval ends here, not in
// a file of many gigabytes.
constexpr double mostCsvRows = 10'000'000;
// Steps of the integration for one csv: some tens of seconds.
constexpr double mostCsvSteps = 200'000'000;

// Sits in the unnamed namespace, so other files reach it only through makeSwingCommand and the
// Command interface.
class SwingCommand : public Command {
public:
    std::string name() const override { return "swing"; }

    std::string summary() const override { return words()("help.swing"); }

    void addOptions(CLI::App& command) override {
        const CommandWords& text = words();
        command_ = &command;
        command.footer(text("help.swing_footer"));
        parameters_.addTo(command, text);
        speed_.addTo(command, text);
        output_.addTo(command, text);
        // default_str only sets what the help shows. The value used when the option is absent is
        // the initial text of interval_, so the two must be changed together.
        command.add_option("--interval", interval_, text("help.interval"))
            ->type_name(text("help.seconds"))
            ->default_str("0.001");
        command.add_option("--until", until_, text("help.until"))->type_name(text("help.seconds"));
        png_.addTo(command, text);
        // Handing over png_ makes both groups share one --png option; without it the report group
        // would add a second one.
        report_.addTo(command, text, &png_);
    }

    void run(std::ostream& out) override {
        const Real vs = speed_.resolve();
        const PendulumParameters p = parameters_.resolve(&warnings());
        checkSpeed(warnings(), "--vs", vs.value());
        const OutputStyle style = output_.resolve();
        // A resolved style exists even when --format was not typed, so the count decides whether
        // numbers were asked for.
        const bool numbers = command_->count("--format") > 0;
        const bool csv = numbers && style.format == OutputFormat::csv;
        png_.check();
        report_.check();
        if (command_->count("--interval") > 0 && !csv) {
            throw usageError("usage.interval_only_csv");
        }
        if (command_->count("--until") > 0 && !csv && !report_.wanted()) {
            throw usageError("usage.until_only_csv_or_report");
        }
        if (report_.wanted()) {
            writeReportPicture(p, vs);
        }
        // One run can write several files: --svg with --png gives the report picture above and the
        // plot here. With the report look chosen, the PNG was already written by report_ and must
        // not be overwritten.
        if (png_.wanted() && !report_.pngInReportLook()) {
            Framebuffer plot;
            try {
                plot = drawSwingPlot(p, vs);
            } catch (const RunTimeError& e) {
                failComputation(e);
            }
            png_.write(plot);
        }
        if (numbers) {
            writeNumbers(out, p, vs, style);
        } else if (!png_.wanted() && !report_.wanted()) {
            animate(p, vs);
        }
    }

private:
    void writeReportPicture(const PendulumParameters& p, Real vs) const {
        std::optional<double> until;
        if (command_->count("--until") > 0) {
            until = readOptionReal("--until", until_).value();
            // Zero is refused here, as a figure needs some length of time, while the csv accepts 0
            // and then has its first row only.
            if (!(*until > 0)) {
                throw usageError("usage.not_above_zero", {"--until", until_});
            }
        }
        Figure figure;
        try {
            const SwingModels models = swingModels(p, vs);
            // The smaller step needs more steps, so it sets the limit: 30000 s at a step of 0.0001
            // s would be 300 million steps, above the 200 million allowed. Without --until this
            // check is passed over.
            if (until &&
                *until / std::fmin(models.withoutDrag.step, models.withDrag.step) > mostCsvSteps) {
                throw usageError("usage.too_many_steps");
            }
            figure = swingFigure(p, vs, until, words().language());
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
        report_.write(figure);
    }

    void writeNumbers(std::ostream& out, const PendulumParameters& p, Real vs,
                      const OutputStyle& style) const {
        try {
            const SwingModels models = swingModels(p, vs);
            // The csv is the swing sampled in time; the other forms give its
            // numbers.
            if (style.format == OutputFormat::csv) {
                printResults(out, samples(models), style);
                return;
            }
            const SwingReport report = computeSwingReport(p, vs);
            printResults(out, swingResults(report, edition()), style);
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
    }

    // The rows up to --until, or up to the first row at or after the end of
    // both first swings.
    Results samples(const SwingModels& models) const {
        // Must be known to be above zero before the divisions below.
        const double interval = positive("--interval", interval_);
        double until = 0.0;
        if (command_->count("--until") > 0) {
            until = readOptionReal("--until", until_).value();
            if (until < 0) {
                throw usageError("usage.negative_time", {"--until", until_});
            }
        } else {
            // Rounds up to a whole number of intervals: an end at 0.4237 s with 0.001 gives 423.7,
            // so 424 rows after the first and 0.424 s. Taking off 1e-9 keeps rounding noise from
            // adding a row: 7.0000000001 becomes 7, not 8.
            until = std::ceil(firstSwingsEnd(models) / interval - 1e-9) * interval;
        }
        // The added 1 is the row at time 0, so 10000 s at 0.001 s is one row too many.
        if (until / interval + 1 > mostCsvRows) {
            throw usageError("usage.too_many_rows");
        }
        // Checked apart from the rows, because a long interval gives few rows but still has to be
        // integrated step by step.
        if (until / std::fmin(models.withoutDrag.step, models.withDrag.step) > mostCsvSteps) {
            throw usageError("usage.too_many_steps");
        }
        return swingSamples(models, interval, until);
    }

    static double positive(const char* option, const std::string& text) {
        const double v = readOptionReal(option, text).value();
        // The negated form also refuses NaN, which would pass a test for v <= 0.
        if (!(v > 0)) {
            throw usageError("usage.not_above_zero", {option, text});
        }
        return v;
    }

    void animate(const PendulumParameters& p, Real vs) const {
        SwingModels models;
        try {
            models = swingModels(p, vs);
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
        // Both integrations live outside the drawer, which captures them by reference: each frame
        // works on the same pair, and they must last until showPicture returns.
        SwingIntegration without(models.withoutDrag);
        SwingIntegration with(models.withDrag);
        // A second try is needed because the drawer computes while the picture is shown, long
        // after the models were built.
        try {
            showPicture([&](Framebuffer& frame,
                            double seconds) { drawSwingFrameAt(frame, without, with, seconds); },
                        /*animated=*/true, "kyvadlo swing", words());
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
    }

    CLI::App* command_ = nullptr;
    ParameterOptions parameters_;
    SpeedOption speed_;
    OutputOptions output_;
    std::string interval_ = "0.001";
    std::string until_;
    PngOptions png_;
    ReportPictureOptions report_;
};

}  // namespace

std::unique_ptr<Command> makeSwingCommand() {
    return std::make_unique<SwingCommand>();
}

}  // namespace kyvadlo
