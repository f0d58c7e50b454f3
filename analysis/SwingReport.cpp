#include "analysis/SwingReport.h"

#include <cmath>

namespace kyvadlo {

SwingReport computeSwingReport(const PendulumParameters& p, Real vs) {
    SwingReport r;
    r.models = swingModels(p, vs);
    const SwingNumbers n = computeSwingNumbers(p, vs);
    r.withoutDrag = n.withoutDrag;
    r.withDrag = n.withDrag;
    // Over the top the search runs up against the top, where the equation
    // has no root: what it stops at is no result.
    if (!(r.withDrag && r.withDrag->overTheTop)) {
        r.balanceRoot = n.balanceRoot;
    }
    r.difference = n.difference;
    return r;
}

double firstSwingsEnd(const SwingModels& models) {
    double end = 0.0;
    for (const SwingModel& model : {models.withoutDrag, models.withDrag}) {
        const std::optional<FirstSwing> first = findFirstSwing(model);
        end = std::fmax(end, first ? first->t : searchedSpan(model));
    }
    return end;
}

}  // namespace kyvadlo
