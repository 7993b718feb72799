#pragma once

#include <array>
#include <string>

#include "sheets/startup_contents.h"
#include "sheets/workbook.h"

namespace emission::testing {

// The measured values of one mode, rows 1 to 9 of the test-data sheet, plus its weighting factor.
struct ModeInput {
    std::string Bh = "20", Gah = "600", T = "25", Pa = "1000", PHI = "50";
    std::string CO = "300", HC = "100", NOX = "800", P = "100", WF = "0.08";
};

// A started-up workbook cut down to `modeCount` modes (both sheets, as a cycle switch would).
inline Workbook MakeBook(int modeCount) {
    Workbook book;
    FillStartupContents(book);
    book.state.ModeCount = modeCount;
    book.testData.setColCount(modeCount + 1);
    book.results.setColCount(modeCount + 1);
    return book;
}

inline void SetMode(Workbook& book, int col, const ModeInput& in) {
    const std::array<const std::string*, 10> rows{&in.Bh, &in.Gah, &in.T,  &in.Pa, &in.PHI,
                                                  &in.CO, &in.HC,  &in.NOX, &in.P,  &in.WF};
    for (int row = 1; row <= 10; ++row)
        book.testData.setText(col, row, *rows[row - 1]);
}

}  // namespace emission::testing
