/*
 * Computes the quantities of one mode column from the test data and from result rows computed
 * before. Converted data cells are kept until the sheet or the decimal separator changes; result
 * cells are read as the values of their written texts, not as the doubles returned here. A caller
 * must therefore write a row to the result sheet before it asks for a quantity that reads it, for
 * instance Gexh before CoC. Formulas run in extended precision and their results are narrowed to
 * double at the end.
 */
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

// Built on the first call and shared by later ones, so the texts are parsed once.
const FormulaConstants& Constants() {
    static const FormulaConstants constants;
    return constants;
}

}  // namespace

// Gives a cell its index in the kept values, row by row with column 0 included, or kDataCells
// where the cell has no place there. If kMaxModeCount were 13, row 2 column 3 would be 2 * 14 + 3
// = 31.
inline std::size_t PerModeQuantities::KeptDataCell(int row, std::int32_t col) {
    if (row < 0 || row >= kDataSheetRows || col < 0 || col > kMaxModeCount)
        return kDataCells;
    return static_cast<std::size_t>(row * (kMaxModeCount + 1) + col);
}

// A kept value is returned inline: the quantities read some 25 data cells per mode, most of them
// kept already.
inline Ext PerModeQuantities::testDataValue(int row, std::int32_t col) const {
    // The cell is tested first because kDataCells stands for no slot and must not be used as an
    // index.
    if (const std::size_t cell = KeptDataCell(row, col); cell != kDataCells && dataKept_[cell] &&
        book_.testData.changeCount() == dataChangeCount_ && book_.DecimalSeparator == dataSeparator_)
        return dataValues_[cell];
    return convertTestData(row, col);
}

Ext PerModeQuantities::convertTestData(int row, std::int32_t col) const {
    const Sheet& data = book_.testData;
    const std::size_t cell = KeptDataCell(row, col);
    if (cell == kDataCells)
        return ParseNumber(data.text(col, row), book_.DecimalSeparator);
    // The change count does not tell which cell changed, so a change drops the kept values
    // together.
    if (data.changeCount() != dataChangeCount_ || book_.DecimalSeparator != dataSeparator_) {
        dataKept_.fill(false);
        dataChangeCount_ = data.changeCount();
        dataSeparator_ = book_.DecimalSeparator;
    }
    // The flag is set after the conversion, so a text that fails to convert is not marked as kept.
    dataValues_[cell] = ParseNumber(data.text(col, row), book_.DecimalSeparator);
    dataKept_[cell] = true;
    return dataValues_[cell];
}

inline Ext PerModeQuantities::resultValue(int row, std::int32_t col) const {
    if (written_ != nullptr)
        return written_->read(book_.results, col, row, book_.DecimalSeparator);
    // Without a record of written values the cell's text is converted on each call.
    return ParseNumber(book_.results.text(col, row), book_.DecimalSeparator);
}

double PerModeQuantities::calcGexh(std::int32_t col) const {
    return NarrowToDouble(testDataValue(kBh, col) + testDataValue(kGah, col));
}

double PerModeQuantities::calcPs(std::int32_t col) const {
    // The temperature is narrowed to double first and used so in every term.
    const Ext t = NarrowToDouble(testDataValue(kT, col));
    // The powers and the sum keep this grouping because each step can round; regrouping may change
    // the last digits. At t = 20 the bracket is about 23.361 and the result about 2.3361.
    const Ext t2 = t * t;
    const Ext t3 = t * (t * t);
    const Ext t4 = (t * t) * (t * t);
    const FormulaConstants& c = Constants();
    return NarrowToDouble(
        ((((c.c0_461236 * t + c.c6_0444) + c.c0_013368 * t2) + c.c0_00025115 * t3) + c.c0_00000459783 * t4) *
        c.c0_1);
}

// A phi of 50 with a ps of 2 gives 50 * 0.01 * 2 * 0.1 = 0.1.
double PerModeQuantities::calcPSteam(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((testDataValue(kPhi, col) * c.c0_01) * resultValue(kPs, col)) * c.c0_1);
}

// With phi 50, ps 2 and pa 101 this is 621.1 / (101 - 1) = 6.211.
double PerModeQuantities::calcRhCal(std::int32_t col) const {
    const Ext phi = testDataValue(kPhi, col);
    const Ext ps = resultValue(kPs, col);
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((phi * c.c6_211) * ps) / (testDataValue(kPa, col) - (phi * ps) * c.c0_01));
}

double PerModeQuantities::calcGahDry(std::int32_t col) const {
    return NarrowToDouble(testDataValue(kGah, col) * (Constants().c1 - resultValue(kPSteam, col) / testDataValue(kPa, col)));
}

double PerModeQuantities::wetConcentration(std::int32_t basisFlag, int dataRow, std::int32_t col) const {
    const Ext concentration = testDataValue(dataRow, col);
    if (basisFlag != 1)
        return NarrowToDouble(concentration);
    const FormulaConstants& c = Constants();
    return NarrowToDouble(concentration * (c.c1 - (testDataValue(kBh, col) * c.c1_85) / resultValue(kGahDry, col)));
}

double PerModeQuantities::calcCoWet(std::int32_t col) const {
    return wetConcentration(book_.state.CoBasis, kCo, col);
}

double PerModeQuantities::calcNoxWet(std::int32_t col) const {
    return wetConcentration(book_.state.NoxBasis, kNox, col);
}

double PerModeQuantities::calcHcWet(std::int32_t col) const {
    return wetConcentration(book_.state.HcBasis, kHc, col);
}

double PerModeQuantities::calcCoC(std::int32_t col) const {
    return NarrowToDouble((resultValue(kCoWet, col) * Constants().c0_000966) * resultValue(kGexh, col));
}

double PerModeQuantities::calcHcC(std::int32_t col) const {
    return NarrowToDouble((resultValue(kHcWet, col) * Constants().c0_000478) * resultValue(kGexh, col));
}

// The second factor is 0 where RhCal is 75 / 7, about 10.71, and changes sign there, so this term
// can raise or lower KNox.
double PerModeQuantities::calcNoxC1(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((testDataValue(kBh, col) * c.c0_044) / resultValue(kGahDry, col) - c.c0_0038) *
                          (resultValue(kRhCal, col) * c.c7 - c.c75));
}

// A temperature of 29 makes this term 0.
double PerModeQuantities::calcNoxC2(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(((c.c0_0053 - (testDataValue(kBh, col) * c.c0_116) / resultValue(kGahDry, col)) * c.c1_8) *
                          (testDataValue(kT, col) - c.c29));
}

// With both terms at 0 the factor is 1; terms of 0.1 and 0.15 give 1 / 1.25 = 0.8.
double PerModeQuantities::calcKNox(std::int32_t col) const {
    const FormulaConstants& c = Constants();
    return NarrowToDouble(c.c1 / ((resultValue(kNoxC1, col) + c.c1) + resultValue(kNoxC2, col)));
}

// Unlike calcCoC and calcHcC, this also multiplies by the correction KNox, so that row must be
// written first.
double PerModeQuantities::calcNoxC(std::int32_t col) const {
    return NarrowToDouble(((resultValue(kNoxWet, col) * resultValue(kKNox, col)) * resultValue(kGexh, col)) * Constants().c0_001587);
}

double PerModeQuantities::calcCoW(std::int32_t col) const {
    return NarrowToDouble(resultValue(kCoC, col) * testDataValue(kFactor, col));
}

double PerModeQuantities::calcHcW(std::int32_t col) const {
    return NarrowToDouble(resultValue(kHcC, col) * testDataValue(kFactor, col));
}

double PerModeQuantities::calcNoxW(std::int32_t col) const {
    return NarrowToDouble(resultValue(kNoxC, col) * testDataValue(kFactor, col));
}

// Takes the power straight from the test data, weighted by the same factor as the emission rows,
// so that the sums divided in the result line rest on the same weights. A power of 60 with factor
// 0.1 gives 6.
double PerModeQuantities::calcPW(std::int32_t col) const {
    return NarrowToDouble(testDataValue(kP, col) * testDataValue(kFactor, col));
}

}  // namespace emission
