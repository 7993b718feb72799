#pragma once

#include <array>
#include <cstdint>

#include "calc/written_result_values.h"
#include "number/extended.h"
#include "sheets/workbook.h"

namespace emission {

// The eighteen per-mode quantities of one mode column. Each reads its inputs as cell text of
// that column (test data and result rows already written), evaluates in extended arithmetic and
// returns the value rounded to double. A cell that holds no number raises ConversionError;
// division by zero, invalid operations and overflow raise ArithmeticError.
class PerModeQuantities {
public:
    // Result cells are read through `written` where given: cells the compute run wrote need no
    // conversion.
    explicit PerModeQuantities(const Workbook& book, const WrittenResultValues* written = nullptr)
        : book_(book),
          written_(written),
          dataChangeCount_(book.testData.changeCount()),
          dataSeparator_(book.DecimalSeparator) {}

    double calcGexh(std::int32_t col) const;     // result row 1
    double calcPs(std::int32_t col) const;       // 2
    double calcPSteam(std::int32_t col) const;   // 3
    double calcRhCal(std::int32_t col) const;    // 4
    double calcGahDry(std::int32_t col) const;   // 5
    double calcCoWet(std::int32_t col) const;    // 6
    double calcNoxWet(std::int32_t col) const;   // 7
    double calcHcWet(std::int32_t col) const;    // 8
    double calcCoC(std::int32_t col) const;      // 9
    double calcHcC(std::int32_t col) const;      // 10
    double calcNoxC1(std::int32_t col) const;    // 11
    double calcNoxC2(std::int32_t col) const;    // 12
    double calcKNox(std::int32_t col) const;     // 13
    double calcNoxC(std::int32_t col) const;     // 14
    double calcCoW(std::int32_t col) const;      // 15
    double calcHcW(std::int32_t col) const;      // 16
    double calcNoxW(std::int32_t col) const;     // 17
    double calcPW(std::int32_t col) const;       // 21

private:
    Ext testDataValue(int row, std::int32_t col) const;    // test-data sheet
    Ext convertTestData(int row, std::int32_t col) const;  // the same for a value not kept
    // Where a data cell's value is kept, or kDataCells for a cell outside the kept range.
    static std::size_t KeptDataCell(int row, std::int32_t col);
    Ext resultValue(int row, std::int32_t col) const;  // result sheet
    // Concentration on wet basis when the gas's flag is 1, else as read.
    double wetConcentration(std::int32_t basisFlag, int dataRow, std::int32_t col) const;

    const Workbook& book_;
    const WrittenResultValues* written_;
    // The test data as read: most data cells are read by several quantities, and a compute run
    // does not write the test-data sheet. Kept while that sheet and the separator stay unchanged.
    static constexpr int kDataCells = (kMaxModeCount + 1) * kDataSheetRows;
    mutable std::array<Ext, kDataCells> dataValues_;
    mutable std::array<bool, kDataCells> dataKept_{};
    mutable std::uint64_t dataChangeCount_;
    mutable char dataSeparator_;
};

}  // namespace emission
