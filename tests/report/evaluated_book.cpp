/*
 * Sets the cycle, imports the measurements, enters the PM text and only then computes; `modes`
 * must be a count some cycle has, because the lookup's result is dereferenced directly.
 */
#include "evaluated_book.h"

#include "calc/compute_run.h"
#include "exchange/import_file.h"
#include "sheets/cycle_switch.h"
#include "sheets/startup_contents.h"

namespace emission::testing {

Workbook EvaluatedBook(int modes, const std::string& fixture, const std::string& pmText) {
    Workbook book;
    FillStartupContents(book);
    SetCycle(book, *CycleWithModes(modes));
    ImportTestData(book, std::string(EMISSION_TEST_DATA_DIR) + "/" + fixture);
    book.state.PmText = pmText;
    ComputeResultSheet(book);
    return book;
}

}  // namespace emission::testing
