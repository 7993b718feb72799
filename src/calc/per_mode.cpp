#include "calc/per_mode.h"

#include "number/number_text.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

using namespace data_row;
using namespace result_row;

// The constants of the formulas, each the extended value nearest to its decimal text.
struct FormulaConstants {
    Ext c6_0444 = ParseNumber("6.0444");
    Ext c0_461236 = ParseNumber("0.461236");
    Ext c0_013368 = ParseNumber("0.013368");
    Ext c0_00025115 = ParseNumber("0.00025115");
    Ext c0_00000459783 = ParseNumber("0.00000459783");
    Ext c0_1 = ParseNumber("0.1");
    Ext c0_01 = ParseNumber("0.01");
    Ext c6_211 = ParseNumber("6.211");
    Ext c1 = ParseNumber("1");
    Ext c1_85 = ParseNumber("1.85");
    Ext c0_000966 = ParseNumber("0.000966");
    Ext c0_000478 = ParseNumber("0.000478");
    Ext c0_044 = ParseNumber("0.044");
    Ext c0_0038 = ParseNumber("0.0038");
    Ext c7 = ParseNumber("7");
    Ext c75 = ParseNumber("75");
    Ext c0_0053 = ParseNumber("0.0053");
    Ext c0_116 = ParseNumber("0.116");
    Ext c1_8 = ParseNumber("1.8");
    Ext c29 = ParseNumber("29");
    Ext c0_001587 = ParseNumber("0.001587");
};

const FormulaConstants& Constants() {
    static const FormulaConstants constants;
    return constants;
}

}  // namespace

Ext PerModeQuantities::Data(int row, std::int32_t col) const {
    const Sheet& data = book_.testData;
    if (row < 0 || row >= kDataSheetRows || col < 0 || col > kMaxModeCount)
        return ParseNumber(data.text(col, row), book_.DecimalSeparator);
    if (data.changeCount() != dataChangeCount_ || book_.DecimalSeparator != dataSeparator_) {
        dataKept_.fill(false);
        dataChangeCount_ = data.changeCount();
        dataSeparator_ = book_.DecimalSeparator;
    }
    const auto cell = static_cast<std::size_t>(row * (kMaxModeCount + 1) + col);
    if (!dataKept_[cell]) {
        dataValues_[cell] = ParseNumber(data.text(col, row), book_.DecimalSeparator);
        dataKept_[cell] = true;
    }
    return dataValues_[cell];
}

Ext PerModeQuantities::Result(int row, std::int32_t col) const {
    if (written_ != nullptr)
        return written_->read(book_.results, col, row, book_.DecimalSeparator);
    return ParseNumber(book_.results.text(col, row), book_.DecimalSeparator);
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
    const FormulaConstants& c = Constants();
    return NarrowToDouble(
        ((((c.c0_461236 * t + c.c6_0444) + c.c0_013368 * t2) + c.c0_00025115 * t3) + c.c0_00000459783 * t4) *
        c.c0_1);
}

double PerModeQuantities::CalcPSteam(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((Data(kPhi, col) * c.c0_01) * Result(kPs, col)) * c.c0_1);
}

double PerModeQuantities::CalcRhCal(std::int32_t col) const {
    const Ext phi = Data(kPhi, col);
    const Ext ps = Result(kPs, col);
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((phi * c.c6_211) * ps) / (Data(kPa, col) - (phi * ps) * c.c0_01));
}

double PerModeQuantities::CalcGahDry(std::int32_t col) const {
    return NarrowToDouble(Data(kGah, col) * (Constants().c1 - Result(kPSteam, col) / Data(kPa, col)));
}

double PerModeQuantities::WetConcentration(std::int32_t basisFlag, int dataRow, std::int32_t col) const {
    const Ext concentration = Data(dataRow, col);
    if (basisFlag != 1)
        return NarrowToDouble(concentration);
    const FormulaConstants& c = Constants();
    return NarrowToDouble(concentration * (c.c1 - (Data(kBh, col) * c.c1_85) / Result(kGahDry, col)));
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
    return NarrowToDouble((Result(kCoWet, col) * Constants().c0_000966) * Result(kGexh, col));
}

double PerModeQuantities::CalcHcC(std::int32_t col) const {
    return NarrowToDouble((Result(kHcWet, col) * Constants().c0_000478) * Result(kGexh, col));
}

double PerModeQuantities::CalcNoxC1(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((Data(kBh, col) * c.c0_044) / Result(kGahDry, col) - c.c0_0038) *
                          (Result(kRhCal, col) * c.c7 - c.c75));
}

double PerModeQuantities::CalcNoxC2(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((c.c0_0053 - (Data(kBh, col) * c.c0_116) / Result(kGahDry, col)) * c.c1_8) *
                          (Data(kT, col) - c.c29));
}

double PerModeQuantities::CalcKNox(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(c.c1 / ((Result(kNoxC1, col) + c.c1) + Result(kNoxC2, col)));
}

double PerModeQuantities::CalcNoxC(std::int32_t col) const {
    return NarrowToDouble(((Result(kNoxWet, col) * Result(kKNox, col)) * Result(kGexh, col)) * Constants().c0_001587);
}

double PerModeQuantities::CalcCoW(std::int32_t col) const {
    return NarrowToDouble(Result(kCoC, col) * Data(kFactor, col));
}

double PerModeQuantities::CalcHcW(std::int32_t col) const {
    return NarrowToDouble(Result(kHcC, col) * Data(kFactor, col));
}

double PerModeQuantities::CalcNoxW(std::int32_t col) const {
    return NarrowToDouble(Result(kNoxC, col) * Data(kFactor, col));
}

double PerModeQuantities::CalcPW(std::int32_t col) const {
    return NarrowToDouble(Data(kP, col) * Data(kFactor, col));
}

}  // namespace emission
