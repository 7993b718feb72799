#include "calc/per_mode.h"

#include <gtest/gtest.h>

#include "calc/compute_run.h"
#include "sheets/number_text.h"
#include "sheets/startup_contents.h"

namespace emission {
namespace {

TEST(WorkedExample, Smoke) {
    Workbook book;
    FillStartupContents(book);
    const char* values[] = {"20", "600", "25", "1000", "50", "300", "100", "800", "100"};
    for (int mode = 1; mode <= 13; ++mode)
        for (int row = 1; row <= 9; ++row)
            book.StringGrid1.setText(mode, row, values[row - 1]);
    ComputeResultSheet(book);
    for (int row = 1; row <= 23; ++row)
        printf("%s\t%s\t%s\n", book.StringGrid2.text(0, row).c_str(), book.StringGrid2.text(1, row).c_str(), book.StringGrid2.text(13, row).c_str());
}

}  // namespace
}  // namespace emission
