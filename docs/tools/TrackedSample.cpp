/*
 * Makes a sample of tracked film data and the picture of its fit. The fit reads the same CSV text
 * that trackedSampleCsv returns, from memory, so the picture and the sample file agree.
 */
#include "docs/tools/TrackedSample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "analysis/FitReport.h"
#include "figure/FigureLayout.h"
#include "plots/FitFigure.h"
#include "render/SvgWriter.h"

#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {

std::string trackedSampleCsv() {
    const double pivotX = trackedSamplePivotX;
    const double pivotY = trackedSamplePivotY;
    const double l = typicalParameters.l.value();
    const auto points = filmSwing(typicalParameters, 287.4,
                                  {30, 0.137, 2.4, modelDragOf(typicalParameters), 0.2, 2027});
    std::string csv = "ball\nt,x,y\n";
    char line[96];
    for (const AnglePoint& p : points) {
        // With y up, the ball hangs below the pivot: for l = 1, theta = 0 gives x = 0.8120 and y =
        // 0.6340.
        std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", p.t, pivotX + l * std::sin(p.theta),
                      pivotY - l * std::cos(p.theta));
        csv += line;
    }
    return csv;
}

std::string trackedSampleFitSvg() {
    const std::string csv = trackedSampleCsv();
    std::size_t at = 0;
    FitRequest request;
    request.parameters = typicalParameters;
    request.reading.geometry.pivotX = trackedSamplePivotX;
    request.reading.geometry.pivotY = trackedSamplePivotY;
    const FitOutcome outcome = computeFitReport(
        [&](char* buffer, std::size_t size) {
            // Each call hands over the next piece; 250 bytes read 100 at a time come as 100, 100,
            // 50, then 0 at the end.
            const std::size_t n = std::min(size, csv.size() - at);
            std::copy_n(csv.data() + at, n, buffer);
            at += n;
            return n;
        },
        request);
    // std::get throws if the outcome holds no FitReport, so no picture is drawn from a failed fit.
    const Figure figure = fitFigure(std::get<FitReport>(outcome), Language::english);
    return writeSvg(layOutFigure(figure, 480, 300));
}

}  // namespace kyvadlo
