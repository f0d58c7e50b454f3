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

class SwingCommand : public Command {
public:
    std::string name() const override { return "swing"; }

    std::string summary() const override { return words()("help.swing"); }

    void addOptions(CLI::App& command) override {
        const Language language = words().language();
        command_ = &command;
        command.footer(std::string(commandText("help.swing_footer", language)));
        parameters_.addTo(command, language);
        speed_.addTo(command, language);
        output_.addTo(command, language);
        command
            .add_option("--interval", interval_,
                        std::string(commandText("help.interval", language)))
            ->type_name(std::string(commandText("help.seconds", language)))
            ->default_str("0.001");
        command.add_option("--until", until_, std::string(commandText("help.until", language)))
            ->type_name(std::string(commandText("help.seconds", language)));
        png_.addTo(command, language);
        report_.addTo(command, language, &png_);
    }

    void run(std::ostream& out) override {
        const Language language = words().language();
        const Real vs = speed_.resolve();
        const PendulumParameters p = parameters_.resolve(language, &warnings());
        checkSpeed(warnings(), "--vs", vs.value());
        const OutputStyle style = output_.resolve();
        const bool numbers = command_->count("--format") > 0;
        const bool csv = numbers && style.format == OutputFormat::csv;
        png_.check();
        report_.check();
        if (command_->count("--interval") > 0 && !csv) {
            throw UsageError{std::string(commandText("usage.interval_only_csv", language))};
        }
        if (command_->count("--until") > 0 && !csv && !report_.wanted()) {
            throw UsageError{std::string(commandText("usage.until_only_csv_or_report", language))};
        }
        if (report_.wanted()) {
            writeReportPicture(p, vs, language);
        }
        if (png_.wanted() && !report_.pngInReportLook()) {
            Framebuffer plot;
            try {
                plot = drawSwingPlot(p, vs);
            } catch (const RunTimeError& e) {
                failComputation(e);
            }
            png_.write(plot, language);
        }
        if (numbers) {
            writeNumbers(out, p, vs, style, language);
        } else if (!png_.wanted() && !report_.wanted()) {
            animate(p, vs, language);
        }
    }

private:
    void writeReportPicture(const PendulumParameters& p, Real vs, Language language) const {
        std::optional<double> until;
        if (command_->count("--until") > 0) {
            until = readOptionReal("--until", until_).value();
            if (!(*until > 0)) {
                throw UsageError{
                    commandText("usage.not_above_zero", language, {"--until", until_})};
            }
        }
        Figure figure;
        try {
            const SwingModels models = swingModels(p, vs);
            if (until &&
                *until / std::fmin(models.withoutDrag.step, models.withDrag.step) > mostCsvSteps) {
                throw UsageError{std::string(commandText("usage.too_many_steps", language))};
            }
            figure = swingFigure(p, vs, until, language);
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
        report_.write(figure, language);
    }

    void writeNumbers(std::ostream& out, const PendulumParameters& p, Real vs,
                      const OutputStyle& style, Language language) const {
        try {
            const SwingModels models = swingModels(p, vs);
            // The csv is the swing sampled in time; the other forms give its
            // numbers.
            if (style.format == OutputFormat::csv) {
                printResults(out, samples(models, language), style);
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
    Results samples(const SwingModels& models, Language language) const {
        const double interval = positive("--interval", interval_, language);
        double until = 0.0;
        if (command_->count("--until") > 0) {
            until = readOptionReal("--until", until_).value();
            if (until < 0) {
                throw UsageError{commandText("usage.negative_time", language, {"--until", until_})};
            }
        } else {
            until = std::ceil(firstSwingsEnd(models) / interval - 1e-9) * interval;
        }
        if (until / interval + 1 > mostCsvRows) {
            throw UsageError{std::string(commandText("usage.too_many_rows", language))};
        }
        if (until / std::fmin(models.withoutDrag.step, models.withDrag.step) > mostCsvSteps) {
            throw UsageError{std::string(commandText("usage.too_many_steps", language))};
        }
        return swingSamples(models, interval, until);
    }

    static double positive(const char* option, const std::string& text, Language language) {
        const double v = readOptionReal(option, text).value();
        if (!(v > 0)) {
            throw UsageError{commandText("usage.not_above_zero", language, {option, text})};
        }
        return v;
    }

    static void animate(const PendulumParameters& p, Real vs, Language language) {
        SwingModels models;
        try {
            models = swingModels(p, vs);
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
        SwingIntegration without(models.withoutDrag);
        SwingIntegration with(models.withDrag);
        try {
            showPicture([&](Framebuffer& frame,
                            double seconds) { drawSwingFrameAt(frame, without, with, seconds); },
                        /*animated=*/true, "kyvadlo swing", language);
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
