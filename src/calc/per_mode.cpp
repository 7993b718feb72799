#include "calc/per_mode.h"

#include "sheets/number_text.h"

namespace emission {

namespace {

// Rows of the test-data sheet.
enum DataRow { kBh = 1, kGah, kT, kPa, kPhi, kCo, kHc, kNox, kP, kWf };
// Rows of the result sheet read back by later quantities.
enum ResultRow {
    kGexh = 1, kPs, kPSteam, kRhCal, kGahDry, kCoWet, kNoxWet, kHcWet, kCoC, kHcC, kNoxC1, kNoxC2,
    kKNox, kNoxC
};

}  // namespace

Ext PerModeQuantities::Data(int row, std::int32_t col) const {
    return ParseNumber(book_.StringGrid1.text(col, row), book_.DecimalSeparator);
}

Ext PerModeQuantities::Result(int row, std::int32_t col) const {
    return ParseNumber(book_.StringGrid2.text(col, row), book_.DecimalSeparator);
}

double PerModeQuantities::CalcGexh(std::int32_t col) const {
    return NarrowToDouble(Data(kBh, col) + Data(kGah, col));
}

double PerModeQuantities::CalcPs(std::int32_t col) const {
    // The temperature is narrowed to double first and used so in every term.
    const Ext t = NarrowToDouble(Data(kT, col));
    const Ext t2 = t * t;
    const Ext t3 = t * (t * t);
    const Ext t4 = (t * t) * (t * t);
    return NarrowToDouble(
        ((((0.461236L * t + 6.0444L) + 0.013368L * t2) + 0.00025115L * t3) + 0.00000459783L * t4) *
        0.1L);
}

double PerModeQuantities::CalcPSteam(std::int32_t col) const {
    return NarrowToDouble(((Data(kPhi, col) * 0.01L) * Result(kPs, col)) * 0.1L);
}

double PerModeQuantities::CalcRhCal(std::int32_t col) const {
    const Ext phi = Data(kPhi, col);
    const Ext ps = Result(kPs, col);
    return NarrowToDouble(((phi * 6.211L) * ps) / (Data(kPa, col) - (phi * ps) * 0.01L));
}

double PerModeQuantities::CalcGahDry(std::int32_t col) const {
    return NarrowToDouble(Data(kGah, col) * (Ext(1.0L) - Result(kPSteam, col) / Data(kPa, col)));
}

double PerModeQuantities::WetConcentration(std::int32_t basisFlag, int dataRow, std::int32_t col) const {
    const Ext concentration = Data(dataRow, col);
    if (basisFlag != 1)
        return NarrowToDouble(concentration);
    return NarrowToDouble(
        concentration * (Ext(1.0L) - (Data(kBh, col) * 1.85L) / Result(kGahDry, col)));
}

double PerModeQuantities::CalcCoWet(std::int32_t col) const {
    return WetConcentration(book_.state.CoBasis, kCo, col);
}

double PerModeQuantities::CalcNoxWet(std::int32_t col) const {
    return WetConcentration(book_.state.NoxBasis, kNox, col);
}

double PerModeQuantities::CalcHcWet(std::int32_t col) const {
    return WetConcentration(book_.state.HcBasis, kHc, col);
}

double PerModeQuantities::CalcCoC(std::int32_t col) const {
    return NarrowToDouble((Result(kCoWet, col) * 0.000966L) * Result(kGexh, col));
}

double PerModeQuantities::CalcHcC(std::int32_t col) const {
    return NarrowToDouble((Result(kHcWet, col) * 0.000478L) * Result(kGexh, col));
}

double PerModeQuantities::CalcNoxC1(std::int32_t col) const {
    return NarrowToDouble(((Data(kBh, col) * 0.044L) / Result(kGahDry, col) - 0.0038L) *
                          (Result(kRhCal, col) * 7.0L - 75.0L));
}

double PerModeQuantities::CalcNoxC2(std::int32_t col) const {
    return NarrowToDouble(((Ext(0.0053L) - (Data(kBh, col) * 0.116L) / Result(kGahDry, col)) * 1.8L) *
                          (Data(kT, col) - 29.0L));
}

double PerModeQuantities::CalcKNox(std::int32_t col) const {
    return NarrowToDouble(Ext(1.0L) / ((Result(kNoxC1, col) + 1.0L) + Result(kNoxC2, col)));
}

double PerModeQuantities::CalcNoxC(std::int32_t col) const {
    return NarrowToDouble(((Result(kNoxWet, col) * Result(kKNox, col)) * Result(kGexh, col)) * 0.001587L);
}

double PerModeQuantities::CalcCoW(std::int32_t col) const {
    return NarrowToDouble(Result(kCoC, col) * Data(kWf, col));
}

double PerModeQuantities::CalcHcW(std::int32_t col) const {
    return NarrowToDouble(Result(kHcC, col) * Data(kWf, col));
}

double PerModeQuantities::CalcNoxW(std::int32_t col) const {
    return NarrowToDouble(Result(kNoxC, col) * Data(kWf, col));
}

double PerModeQuantities::CalcPW(std::int32_t col) const {
    return NarrowToDouble(Data(kP, col) * Data(kWf, col));
}

}  // namespace emission
