/*
 * Computes the balance coefficients for one pendulum and one speed and shows them as a graph, in
 * files or on the display. The options are resolved and checked first, then the coefficients are
 * computed once and shared by both looks of the picture. The report look is written by report_;
 * the dialogue look goes to a PNG or, when no file was asked for, to the display.
 */
#include "cli/GraphCommand.h"

#include <CLI/CLI.hpp>
#include <string>

#include "cli/CommandErrors.h"
#include "cli/ParameterOptions.h"
#include "cli/PictureOptions.h"
#include "display/PictureShow.h"
#include "graphics/BalanceGraph.h"
#include "graphics/Graphics.h"
#include "physics/Coefficients.h"
#include "plots/BalanceFigure.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

class GraphCommand : public Command {
public:
    std::string name() const override { return "graph"; }

    std::string summary() const override { return words()("help.graph"); }

    void addOptions(CLI::App& command) override {
        parameters_.addTo(command, words());
        speed_.addTo(command, words());
        png_.addTo(command, words());
        // report_ keeps this pointer to its neighbour, so the command must not be moved or copied
        // afterwards. --png itself stays an option of png_, and report_ adds --style to choose the
        // look.
        report_.addTo(command, words(), &png_);
    }

    void run(std::ostream&) override {
        const Real vs = speed_.resolve();
        const PendulumParameters p = parameters_.resolve(&warnings());
        checkSpeed(warnings(), "--vs", vs.value());
        png_.check();
        report_.check();
        BalanceCoefficients c;
        try {
            // The drag coefficient comes first because the next call takes it as an input and
            // returns the whole set, which replaces c.
            c.b = computeDragCoefficient(p);
            c = computeBalanceCoefficients(p, vs, c.b);
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
        if (report_.wanted()) {
            Figure figure;
            try {
                figure = balanceFigure(p, vs, c, words().language());
            } catch (const RunTimeError& e) {
                failComputation(e);
            }
            report_.write(figure);
        }
        // Both looks can come from one run: --svg with a --png in the dialogue look writes the
        // report figure above and the framebuffer below. With report files alone the command ends
        // here and opens no display.
        const bool dialoguePng = png_.wanted() && !report_.pngInReportLook();
        if (report_.wanted() && !dialoguePng) {
            return;
        }
        Framebuffer graph;
        try {
            graph = balanceGraphPicture(c);
        } catch (const RunTimeError& e) {
            failComputation(e);
        }
        if (dialoguePng) {
            png_.write(graph);
            return;
        }
        // The graph does not change with time, so the drawer copies the finished picture and
        // ignores its second argument.
        showPicture([&](Framebuffer& frame, double) { frame = graph; }, /*animated=*/false,
                    "kyvadlo graph", words());
    }

private:
    ParameterOptions parameters_;
    SpeedOption speed_;
    PngOptions png_;
    ReportPictureOptions report_;
};

}  // namespace

std::unique_ptr<Command> makeGraphCommand() {
    return std::make_unique<GraphCommand>();
}

}  // namespace kyvadlo
