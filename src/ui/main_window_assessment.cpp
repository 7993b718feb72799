// A double-click on the result sheet compares the result line with the Euro II limits and, when
// the result line was selected last, shows the comparison.
#include "calc/limit_assessment.h"
#include "ui/dialogs.h"
#include "qt_text/gbk_text.h"
#include "ui/main_window.h"
#include "ui/sheet_grid_view.h"

namespace emission::ui {

void TForm1::StringGrid2DblClick() {
    if (const std::optional<std::string> message = AssessResultLine(book_))
        dialogs_.Message(StringGrid2, QStringLiteral("与排放欧II标准对比："), DecodeGbk(*message),
                         QMessageBox::Information);
}

}  // namespace emission::ui
