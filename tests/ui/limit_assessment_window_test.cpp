/*
 * Checks the comparison with emission limits that a double click on row 23 of the result sheet
 * opens. The fixture tests reach the result view, overwrite that row with chosen texts, click a
 * cell and read what the scripted dialogs recorded, so no box blocks them. The last test uses the
 * real Qt box instead and needs a timer to read and close it while the click is still being
 * handled.
 */
#include <QLabel>

#include "grid_mouse.h"
#include "ui/application_setup.h"
#include "ui/qt_dialogs.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

const QString kCaption = QStringLiteral("与排放欧II标准对比：");

class LimitAssessmentWindow : public WindowFixture {
protected:
    // The result view, with the given result line in columns 1 to 3.
    void ShowResultLine(const char* co, const char* hc, const char* nox) {
        FillComputableData();
        Item("N2")->trigger();
        ASSERT_TRUE(InResultView());
        // Written after the computation, which has filled the sheet by now, so that each test
        // decides the values to the last digit.
        form.book().results.setText(1, 23, co);
        form.book().results.setText(2, 23, hc);
        form.book().results.setText(3, 23, nox);
    }

    // Clicks take column before row, as setText does: DoubleClick(2, 23) hits the cell with the HC
    // text.
    GridMouse Results() { return GridMouse(Grid("StringGrid2")); }
};

TEST_F(LimitAssessmentWindow, DoubleClickOnTheResultLineShowsTheComparison) {
    // Each value, PM included, sits exactly on its limit, and equality still passes: 4.0000
    // against ≤4.0 gives 合格.
    ShowResultLine("CO:4.0000", "HC:1.1000", "NOx:7.0000");
    form.book().state.PmText = "0.15";
    Results().DoubleClick(2, 23);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kCaption);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("当前试验数据\t|   欧II标准要求\r－－－－－－－－－－－－－－－\r"
                             "4.0000 g/kW.h\t| CO≤4.0 g/kW.h\r"
                             "1.1000 g/kW.h\t| HC≤1.1 g/kW.h\r"
                             "7.0000 g/kW.h\t| NOX≤7.0 g/kW.h\r"
                             "0.15 g/kW.h \t| PM≤0.15 g/kW.h\r"
                             "－－－－－－－－－－－－－－－\r"
                             "CO 排放合格   HC 排放合格  NOX 排放合格  PM 排放合格 "));
}

TEST_F(LimitAssessmentWindow, FailingLineWithoutPmText) {
    // One step of 0.0001 decides: 4.0001 and 7.0001 fail, 1.0999 passes. Without PM text the PM
    // line keeps its limit but has a blank left side, and the verdict ends after NOX.
    ShowResultLine("CO:4.0001", "HC:1.0999", "NOx:7.0001");
    Results().DoubleClick(1, 23);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString& text = dialogs.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("\r\t\t| PM≤0.15 g/kW.h\r"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\rCO 排放超标  HC 排放合格  NOX 排放超标 "))) << text.toStdString();
}

TEST_F(LimitAssessmentWindow, AnotherRowShowsNothingButSetsPmNote) {
    ShowResultLine("CO:1.0000", "HC:0.1000", "NOx:5.0000");
    form.book().state.PmText = "0.12";
    // Row 5 opens no box, yet the click still records the row and builds the PM note.
    Results().DoubleClick(3, 5);
    EXPECT_EQ(form.windowState().ResultRow, 5);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.book().state.PmNote, "0.12 g/kW.h ");
}

TEST_F(LimitAssessmentWindow, TextThatIsNoNumberGoesToTheDefaultErrorBoxFromAnyRow) {
    ShowResultLine("CO:1.0000", "HC:abc", "NOx:5.0000");
    // The error comes up even from row 5, so the result line is converted to numbers whichever row
    // was clicked.
    Results().DoubleClick(3, 5);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, ApplicationTitle());
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.messages[0].text, "'abc' is not a valid floating point value.");
    EXPECT_TRUE(InResultView());
}

// The real box: owned by the result sheet, and the message's carriage returns shown as line breaks.
TEST(LimitAssessmentBox, ShowsTheMessageLineByLine) {
    QtDialogs dialogs;
    MainWindow form(dialogs);
    form.show();
    for (int mode = 1; mode <= 13; ++mode)
        for (int row = 1; row <= 9; ++row)
            form.book().testData.setText(mode, row, row == 1 ? "20" : "500");
    form.findChild<QAction*>("N2")->trigger();
    QTableView* resultSheet = form.findChild<QTableView*>("StringGrid2");
    ASSERT_TRUE(resultSheet->isVisible());

    QMessageBox* shown = nullptr;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* owner = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        poll.stop();
        // Copied while the box is open; after the click, shown serves only for the null check.
        title = shown->windowTitle();
        text = shown->text();
        icon = shown->icon();
        owner = shown->parentWidget();
        shown->accept();
    });
    // Must run before the click, because the modal box holds DoubleClick until accept() closes it.
    poll.start(5);
    GridMouse(resultSheet).DoubleClick(1, 23);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(title, kCaption);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(owner, resultSheet);
    EXPECT_FALSE(text.contains('\r'));
    const QStringList lines = text.split('\n');
    // Heading, rule, four pollutants, rule and verdict make eight lines, so index 5 is PM.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("当前试验数据\t|   欧II标准要求"));
    EXPECT_EQ(lines[5], QStringLiteral("\t\t| PM≤0.15 g/kW.h"));
}

}  // namespace
}  // namespace emission::ui
