/*
 * Turns one bullet speed into the largest deflection without drag, then with drag, and an energy
 * ledger that compares the two. Each stage takes what it needs from the stages before it. All of
 * them run inside computeStep, so a run-time error leaves as an AnalysisFailure and no partly
 * filled report is returned.
 */
#include "analysis/DeflectionReport.h"

#include "analysis/AnalysisFailure.h"
#include "physics/PhysicalConstants.h"

namespace kyvadlo {

namespace {

EnergyLedger computeEnergy(const PendulumParameters& p, Real vs, Real yWithout, Real yWith) {
    EnergyLedger e;
    const Real totalMass = p.ms + p.mk;
    const Real weight = (totalMass * twiceG) * 0.5;  // N
    e.bullet = ((p.ms * vs) * vs) * 0.5;
    // Momentum conservation gives V = vs*ms/(ms+mk), so the energy shrinks by that same ratio: ms
    // = 0.01 and mk = 0.99 keep 1 %, and 500 J become 5 J.
    e.keptFraction = p.ms / totalMass;
    e.afterCollision = e.bullet * e.keptFraction;
    e.topWithoutDrag = weight * yWithout;
    e.topWithDrag = weight * yWith;
    e.lostToDrag = e.afterCollision - e.topWithDrag;
    return e;
}

}  // namespace

DeflectionReport computeDeflectionReport(const PendulumParameters& p, Real vs) {
    DeflectionReport r;
    r.parameters = p;
    r.vs = vs;
    // The dialogue forms b before anything else, so impossible parameters
    // stop here first.
    r.coefficients.b =
        computeStep(ComputationStep::general, [&] { return computeDragCoefficient(p); });
    const Real u = computeStep(ComputationStep::general, [&] { return deflectionCosine(p, vs); });
    const Real f = computeStep(ComputationStep::overTheTop, [&] { return angleFromCosine(u); });
    r.withoutDrag = computeStep(ComputationStep::general, [&] { return ballPositionAt(f, p.l); });

    // The lambda reads the b formed above before the assignment replaces the whole struct.
    r.coefficients = computeStep(ComputationStep::general, [&] {
        return computeBalanceCoefficients(p, vs, r.coefficients.b);
    });
    const DragSearch search =
        computeStep(ComputationStep::general, [&] { return findDragDeflection(r.coefficients); });
    r.withDrag =
        computeStep(ComputationStep::general, [&] { return ballPositionAt(search.fi, p.l); });

    r.energy = computeStep(ComputationStep::general,
                           [&] { return computeEnergy(p, vs, r.withoutDrag.y, r.withDrag.y); });
    return r;
}

}  // namespace kyvadlo
