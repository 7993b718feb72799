// A double-click on the result sheet compares the result line with the Euro II limits and, when
// the result line was selected last, shows the comparison.
#include "calc/limit_assessment.h"
#include "ui/dialogs.h"
#include "qt_text/gbk_text.h"
#include "sheets/sheet_layout.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"

namespace emission::ui {

void MainWindow::resultsDoubleClicked() {
    // The comparison runs on every double-click (a value that is no number fails it, and PmNote
    // is set); it is shown only when the result line was selected last.
    const std::string message = AssessResultLine(book_);
    if (windowState_.ResultRow == result_row::kResultLine)
        dialogs_.message(resultGrid_, QStringLiteral("与排放欧II标准对比："), DecodeGbk(message),
                         QMessageBox::Information);
}

}  // namespace emission::ui
