/*
 * Computes the deflection without drag, then with drag, and last the energies, which need the
 * heights of both. Each step runs inside computeStep, so a run-time error leaves as a
 * CommandFailure and no partly filled report is returned.
 */
#include "cli/DeflectionReport.h"

#include "cli/ComputationFailure.h"
#include "physics/PhysicalConstants.h"

namespace kyvadlo {

namespace {

// With ms=0.01, mk=0.99 and vs=300 the bullet brings about 450 J, the kept fraction is 0.01, and
// about 4.5 J remain after the impact.
EnergyLedger computeEnergy(const PendulumParameters& p, Real vs, Real yWithout, Real yWith) {
    EnergyLedger e;
    const Real totalMass = p.ms + p.mk;
    // twiceG is halved here to give the weight.
    const Real weight = (totalMass * twiceG) * 0.5;  // N
    e.bullet = ((p.ms * vs) * vs) * 0.5;
    e.keptFraction = p.ms / totalMass;
    e.afterCollision = e.bullet * e.keptFraction;
    e.topWithoutDrag = weight * yWithout;
    e.topWithDrag = weight * yWith;
    e.lostToDrag = e.afterCollision - e.topWithDrag;
    return e;
}

}  // namespace

DeflectionReport computeDeflectionReport(const PendulumParameters& p, Real vs, Language language) {
    DeflectionReport r;
    r.parameters = p;
    r.vs = vs;
    // The dialogue forms b before anything else, so impossible parameters
    // stop here first.
    r.coefficients.b =
        computeStep(Situation::general, language, [&] { return computeDragCoefficient(p); });
    const Real u =
        computeStep(Situation::general, language, [&] { return deflectionCosine(p, vs); });
    // Only this step has its own situation, so an invalid operation here is explained as a bullet
    // too fast for a largest deflection.
    const Real f = computeStep(Situation::overTheTop, language, [&] { return angleFromCosine(u); });
    r.withoutDrag =
        computeStep(Situation::general, language, [&] { return ballPositionAt(f, p.l); });

    r.coefficients = computeStep(Situation::general, language, [&] {
        return computeBalanceCoefficients(p, vs, r.coefficients.b);
    });
    const DragSearch search = computeStep(Situation::general, language,
                                          [&] { return findDragDeflection(r.coefficients); });
    r.withDrag =
        computeStep(Situation::general, language, [&] { return ballPositionAt(search.fi, p.l); });

    r.energy = computeStep(Situation::general, language,
                           [&] { return computeEnergy(p, vs, r.withoutDrag.y, r.withDrag.y); });
    return r;
}

}  // namespace kyvadlo
