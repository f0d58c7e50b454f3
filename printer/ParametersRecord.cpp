/*
 * Turns the four pendulum parameters into plain number fields in fixed order.
 */
#include "printer/ParametersRecord.h"

namespace kyvadlo {

Record parametersRecord(const PendulumParameters& p) {
    Record r;
    r.add("ms", p.ms.value()).add("mk", p.mk.value()).add("r", p.r.value()).add("l", p.l.value());
    return r;
}

}  // namespace kyvadlo
