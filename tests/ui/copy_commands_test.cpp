// Copy of the shown sheet to the clipboard: Ctrl+C for the selected cells, Ctrl+A to select the
// whole sheet, and "复制全部" from the menu, in both views.
#include <QClipboard>
#include <QGuiApplication>
#include <string>

#include "keyboard_fixture.h"
#include "qt_text/gbk_text.h"

namespace emission::ui {
namespace {

class CopyCommands : public KeyboardFixture {
protected:
    CopyCommands() {
        // Every cell of the test data names itself, so that a wrong cell shows; mode 13 computes
        // from the same values as the others.
        FillComputableData();
        for (int mode = 1; mode <= 12; ++mode)
            for (int row = 1; row <= 9; ++row)
                form.book().testData.setText(mode, row, std::to_string(row * 100 + mode));
        QGuiApplication::clipboard()->clear();
    }

    // The sheet as the clipboard should hold it, read cell by cell from the workbook.
    static QString WholeSheetText(const Sheet& sheet) {
        QString text;
        for (int row = 0; row < sheet.rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < sheet.colCount(); ++col)
                cells << DecodeGbk(sheet.text(col, row));
            text += cells.join('\t') + "\r\n";
        }
        return text;
    }

    QString Clipboard() { return QGuiApplication::clipboard()->text(); }

    GridMouse dataMouse{Grid("StringGrid1")};
};

TEST_F(CopyCommands, CtrlCCopiesTheSelectedBlockOfTheDataSheet) {
    dataMouse.Click(2, 3);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "302\t303\t304\r\n"
                           "402\t403\t404\r\n"
                           "502\t503\t504\r\n"
                           "602\t603\t604\r\n");
    EXPECT_EQ(form.windowState().DataCol, 4) << "the current cell follows the keys";
    EXPECT_EQ(form.windowState().DataRow, 6);

    // A single cell gives its whole text, however long, and Chinese text arrives as Unicode.
    const std::string longText = std::string(300, '7') + "\xD6\xD0\xCE\xC4";  // ... "中文"
    form.book().testData.setText(5, 2, longText);
    dataMouse.Click(5, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QString(300, '7') + QStringLiteral("中文"));
}

TEST_F(CopyCommands, CtrlAAndCopyAllGiveTheWholeDataSheetWithItsHeadings) {
    form.book().testData.setText(4, 4, std::string(400, '9'));  // never cut
    dataMouse.Click(3, 3);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QString whole = WholeSheetText(form.book().testData);
    EXPECT_EQ(Clipboard(), whole);
    EXPECT_TRUE(whole.startsWith("MODE\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\r\nBh_kg/h\t101\t102\t"));
    EXPECT_TRUE(whole.contains(QStringLiteral("\r\nT_Air_℃\t301\t")));
    EXPECT_TRUE(whole.endsWith("\r\nWF_g_13\t0.0833\t0.08\t0.08\t0.08\t0.08\t0.25\t0.0833\t0.1\t0.02\t0.02\t0.02"
                               "\t0.02\t0.0833\r\n"));

    QGuiApplication::clipboard()->clear();
    dataMouse.Click(2, 2);  // a single cell selected: the menu item still copies the whole sheet
    ASSERT_TRUE(Choose("copyWholeSheet"));
    EXPECT_EQ(Clipboard(), whole);

    // In a shorter cycle only its mode columns are copied.
    dataMouse.Click(0, 10);
    dataMouse.Click(1, 1);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Clipboard().startsWith("MODE\t1\t2\t3\t4\t5\t6\t7\t8\r\nBh_kg/h\t\t\t\t\t\t\t\t\r\n"))
        << Clipboard().toStdString();
}

TEST_F(CopyCommands, TheResultSheetCopiesTheSameWays) {
    ASSERT_TRUE(Choose("N2"));
    ASSERT_TRUE(InResultView());
    const Sheet& results = form.book().results;

    GridMouse resultMouse(Grid("StringGrid2"));
    resultMouse.Press(2, 2);
    resultMouse.MoveTo(3, 4);
    resultMouse.MoveTo(4, 5);
    resultMouse.Release(4, 5);
    Key(Qt::Key_C, Qt::ControlModifier);
    QString block;
    for (int row = 2; row <= 5; ++row)
        block += DecodeGbk(results.text(2, row)) + '\t' + DecodeGbk(results.text(3, row)) + '\t' +
                 DecodeGbk(results.text(4, row)) + "\r\n";
    EXPECT_EQ(Clipboard(), block);
    EXPECT_FALSE(DecodeGbk(results.text(4, 5)).isEmpty());

    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QString whole = WholeSheetText(results);
    EXPECT_EQ(Clipboard(), whole);
    EXPECT_EQ(whole.count("\r\n"), 24);
    EXPECT_TRUE(whole.contains("\r\nTATLE\tCO:")) << whole.toStdString();

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Choose("copyWholeSheet"));
    EXPECT_EQ(Clipboard(), whole);

    // The result line's NOx value whole, where the export cuts it to eight bytes.
    resultMouse.Click(3, 23);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), DecodeGbk(results.text(3, 23)));
    EXPECT_EQ(Clipboard().size(), 10) << Clipboard().toStdString();
}

// The cell editor keeps its own Ctrl+A and Ctrl+C: they work on the typed text.
TEST_F(CopyCommands, TheCellEditorKeepsItsOwnCopy) {
    dataMouse.Click(2, 2);
    Type("45.6");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "45.6");
}

}  // namespace
}  // namespace emission::ui
