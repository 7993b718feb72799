/*
 * Reads and writes go through one template that picks a gas's flag, so the setter and the getter
 * cannot disagree on the field.
 */
#include "sheets/gas_basis.h"

namespace emission {

namespace {

// With a const state, as in BasisOf, the result is a const reference.
template <typename State>
auto& BasisFlag(State& state, Gas gas) {
    switch (gas) {
        case Gas::Co: return state.CoBasis;
        case Gas::Hc: return state.HcBasis;
        case Gas::Nox: break;
    }
    return state.NoxBasis;
}

}  // namespace

void SetBasis(Workbook& book, Gas gas, std::int32_t flag) { BasisFlag(book.state, gas) = flag; }

std::int32_t BasisOf(const Workbook& book, Gas gas) { return BasisFlag(book.state, gas); }

}  // namespace emission
