#include "docs/tools/TrackedSample.h"

#include <cmath>
#include <cstdio>

#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {

std::string trackedSampleCsv() {
    const double pivotX = 0.812;
    const double pivotY = 1.634;
    const double l = typicalParameters.l.value();
    const auto points = filmSwing(typicalParameters, 287.4,
                                  {30, 0.137, 2.4, modelDragOf(typicalParameters), 0.2, 2027});
    std::string csv = "mass A\nt,x,y\n";
    char line[96];
    for (const AnglePoint& p : points) {
        std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", p.t, pivotX + l * std::sin(p.theta),
                      pivotY - l * std::cos(p.theta));
        csv += line;
    }
    return csv;
}

}  // namespace kyvadlo
