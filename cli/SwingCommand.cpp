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

    std::string summary(Language language) const override {
        return pick(language,
                    "the swing after the impact, without and with drag: animated, as numbers "
                    "(--format) or as a plot (--png, --svg, --pdf)",
                    "kyv po zasahu bez odporu a s odporem: animace, cisla (--format) nebo graf "
                    "(--png, --svg, --pdf)");
    }

    void addOptions(CLI::App& command, Language language) override {
        command_ = &command;
        command.footer(pick(language,
                            "The equation of motion of the derivation pages, integrated by RK4 "
                            "with a fixed step of 0.1 ms (finer for a far faster swing; the "
                            "json output gives it).",
                            "Pohybova rovnice z odvozeni, integrovana metodou RK4 s pevnym krokem "
                            "0.1 ms (jemnejsim pro mnohem rychlejsi kyv; uvadi ho vystup json)."));
        parameters_.addTo(command, language);
        speed_.addTo(command, language);
        output_.addTo(command, language);
        command
            .add_option("--interval", interval_,
                        pick(language, "csv: seconds between rows", "csv: sekundy mezi radky"))
            ->type_name(pick(language, "SECONDS", "SEKUNDY"))
            ->default_str("0.001");
        command
            .add_option("--until", until_,
                        pick(language,
                             "csv and report pictures: the last time, s (default: both first "
                             "swings ended)",
                             "csv a obrazky pro dokument: posledni cas, s (jinak konec obou "
                             "prvnich kyvu)"))
            ->type_name(pick(language, "SECONDS", "SEKUNDY"));
        png_.addTo(command, language);
        report_.addTo(command, language, &png_);
    }

    void run(std::ostream& out, Language language) override {
        const Real vs = speed_.resolve(language);
        const PendulumParameters p = parameters_.resolve(language, &warnings());
        checkSpeed(warnings(), "--vs", vs.value());
        const OutputStyle style = output_.resolve(language);
        const bool numbers = command_->count("--format") > 0;
        const bool csv = numbers && style.format == OutputFormat::csv;
        png_.check(language);
        report_.check(language);
        if (command_->count("--interval") > 0 && !csv) {
            throw UsageError{pick(language, "--interval: only with --format csv",
                                  "--interval: jen s --format csv")};
        }
        if (command_->count("--until") > 0 && !csv && !report_.wanted()) {
            throw UsageError{pick(language,
                                  "--until: only with --format csv or a report picture (--svg, "
                                  "--pdf, --png --style report)",
                                  "--until: jen s --format csv nebo obrazkem pro dokument (--svg, "
                                  "--pdf, --png --style report)")};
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
            until = readOptionReal("--until", until_, language).value();
            if (!(*until > 0)) {
                throw UsageError{"--until: '" + until_ + "' " +
                                 pick(language, "is not above zero", "neni vetsi nez nula")};
            }
        }
        Figure figure;
        try {
            const SwingModels models = swingModels(p, vs);
            if (until &&
                *until / std::fmin(models.withoutDrag.step, models.withDrag.step) > mostCsvSteps) {
                throw UsageError{pick(language,
                                      "--until: more than 200000000 steps of the integration",
                                      "--until: vice nez 200000000 kroku integrace")};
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
            until = readOptionReal("--until", until_, language).value();
            if (until < 0) {
                throw UsageError{"--until: '" + until_ + "' " +
                                 pick(language, "is negative", "je zaporne")};
            }
        } else {
            until = std::ceil(firstSwingsEnd(models) / interval - 1e-9) * interval;
        }
        if (until / interval + 1 > mostCsvRows) {
            throw UsageError{pick(language, "--interval and --until: more than 10000000 rows",
                                  "--interval a --until: vice nez 10000000 radku")};
        }
        if (until / std::fmin(models.withoutDrag.step, models.withDrag.step) > mostCsvSteps) {
            throw UsageError{pick(language, "--until: more than 200000000 steps of the integration",
                                  "--until: vice nez 200000000 kroku integrace")};
        }
        return swingSamples(models, interval, until);
    }

    static double positive(const char* option, const std::string& text, Language language) {
        const double v = readOptionReal(option, text, language).value();
        if (!(v > 0)) {
            throw UsageError{std::string(option) + ": '" + text + "' " +
                             pick(language, "is not above zero", "neni vetsi nez nula")};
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
