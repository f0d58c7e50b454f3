/*
 * Turns a finished fit into a figure of two panels, the swing above and the residuals below, on
 * one time axis. The fitted model is evaluated twice through fittedAngles: on an even grid for a
 * smooth curve, and at the tracked times themselves, so that the residuals need no interpolation
 * between curve samples. Everything stays in radians until a point is stored.
 */
#include "plots/FitFigure.h"

#include <string>
#include <vector>

#include "physics/PhysicalConstants.h"
#include "plots/CaptionText.h"
#include "texts/FigureTexts.h"

namespace kyvadlo {

namespace {

double degrees(double rad) {
    return rad * degreesPerRadian;
}

}  // namespace

Figure fitFigure(const FitReport& report, Language language) {
    const SwingFitResult& fit = report.fit;
    const std::vector<AnglePoint>& points = report.data.points;
    // Needs at least one point, and the points in order of time, since the first and last give the
    // curve's span.
    const double start = points.front().t;
    const double end = points.back().t;

    std::vector<double> times;
    times.reserve(fitFigureSamples + 1);
    for (int i = 0; i <= fitFigureSamples; ++i) {
        times.push_back(start + (end - start) * i / fitFigureSamples);
    }
    const std::vector<double> curveAngles = fittedAngles(fit, times);
    Curve curve{figureText("figure.fit_curve", language), Ink::vermilion, Stroke::dashed, {}};
    for (std::size_t i = 0; i < times.size(); ++i) {
        curve.points.push_back({times[i], degrees(curveAngles[i])});
    }

    std::vector<double> pointTimes;
    pointTimes.reserve(points.size());
    for (const AnglePoint& p : points) {
        pointTimes.push_back(p.t);
    }
    // Built in the order of the points, so index i means the same point in both lists below.
    const std::vector<double> atPoints = fittedAngles(fit, pointTimes);
    PointSeries fitted{
        figureText("figure.fit_fitted", language), Ink::blue, MarkShape::circle, {}, {}};
    PointSeries outside{
        figureText("figure.fit_outside", language), Ink::grey, MarkShape::square, {}, {}};
    PointSeries residuals{
        figureText("figure.fit_residuals", language), Ink::black, MarkShape::circle, {}, {}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const DataPoint point{points[i].t, degrees(points[i].theta)};
        // first and last are indices into the points, both included. Points outside them are drawn
        // but get no residual.
        if (i >= fit.first && i <= fit.last) {
            fitted.points.push_back(point);
            // The difference is taken in radians and then converted: 0.52 tracked against 0.51
            // fitted gives 0.01 rad, or 0.57 degrees.
            residuals.points.push_back({points[i].t, degrees(points[i].theta - atPoints[i])});
        } else {
            outside.points.push_back(point);
        }
    }

    Panel swing;
    swing.y.title = "\u03b8 [\u00b0]";
    swing.lines.push_back({false, 0.0});
    swing.curves = {std::move(curve)};
    swing.points = {std::move(fitted)};
    // Where the fit covers every point, no empty series is added.
    if (!outside.points.empty()) {
        swing.points.push_back(std::move(outside));
    }
    Mark impact;
    // Set at zero deflection, the angle at which the swing starts.
    impact.at = {fit.impactTime, 0.0};
    impact.ink = Ink::black;
    impact.shape = MarkShape::diamond;
    impact.text =
        figureText("figure.fit_impact", language) + captionItem("t0", fit.impactTime, "s");
    swing.marks.push_back(impact);

    Panel residual;
    residual.height = 0.45;
    residual.y.title = "\u0394\u03b8 [\u00b0]";
    residual.lines.push_back({false, 0.0});
    residual.points = {std::move(residuals)};

    Figure figure;
    figure.title = figureText("figure.fit_title", language);
    figure.caption = parametersCaption(report.parameters) + ", " +
                     resultStatement("vs", report.result.standard, "m/s");
    figure.x.title = "t [s]";
    figure.panels = {std::move(swing), std::move(residual)};
    return figure;
}

}  // namespace kyvadlo
