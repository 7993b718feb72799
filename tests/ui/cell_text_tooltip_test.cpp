// Resting the pointer on a cell whose text the grid cannot show in full shows the whole text in a
// tooltip, on both grids and on their headings; a cell that shows all of its text gets none.
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "grid_mouse.h"
#include "ui/application_setup.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

class CellTextTooltipTest : public WindowFixture {
protected:
    CellTextTooltipTest() {
        QApplication::setFont(InterfaceFont());  // the program's typeface decides what fits
        form.activateWindow();  // Qt shows tooltips in the active window only
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    ~CellTextTooltipTest() override {
        QToolTip::hideText();
        QApplication::setFont(previousFont_);
    }

    // Rests the pointer on the cell (coming from a corner of the window, so that it moves) and
    // returns the text of the tooltip that shows, as the user reads it; empty when none shows
    // within the time Qt waits before showing one and a margin.
    QString TooltipOver(const char* grid, int col, int row) {
        QToolTip::hideText();  // it goes after a short delay
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        GridMouse mouse(Grid(grid));
        QTest::mouseMove(mouse.Window(), QPoint(1, 1));
        mouse.MoveTo(col, row);
        if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1500))
            return {};
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    }

    void SetData(int col, int row, const char* text) { form.book().testData.setText(col, row, text); }

private:
    QFont previousFont_ = QApplication::font();
};

TEST_F(CellTextTooltipTest, TheTestDataGridShowsTextsThatDoNotFitWhole) {
    const struct {
        int col, row;
        const char* text;  // written into the cell first unless null
        QString tooltip;   // the whole text, or empty for none
    } cases[] = {
        {0, 4, nullptr, QStringLiteral("P_Air_mbar")},  // a heading wider than its cell
        {0, 5, nullptr, QString()},  // "PHI_%" fits
        {3, 0, nullptr, QString()},  // a mode number
        {1, 1, "1234.56789012345", QStringLiteral("1234.56789012345")},
        {2, 1, "20", QString()},
        {3, 1, "<b>bold</b> &amp;  two  blanks", QStringLiteral("<b>bold</b> &amp;  two  blanks")},
        {4, 1, "1\n2", QStringLiteral("1\n2")},  // a second line does not fit the row's height
    };
    for (const auto& c : cases) {
        if (c.text)
            SetData(c.col, c.row, c.text);
        EXPECT_EQ(TooltipOver("StringGrid1", c.col, c.row), c.tooltip) << c.col << ", " << c.row;
    }
}

TEST_F(CellTextTooltipTest, TheResultGridShowsTheWholeResultLine) {
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    const QString co = Grid("StringGrid2")->model()->index(23, 1).data().toString();
    ASSERT_TRUE(co.startsWith(QStringLiteral("CO:"))) << co.toStdString();
    EXPECT_EQ(TooltipOver("StringGrid2", 1, 23), co);
    EXPECT_EQ(TooltipOver("StringGrid2", 0, 20), QStringLiteral("NOX_SUM"));
    EXPECT_EQ(TooltipOver("StringGrid2", 0, 1), QString());  // "Gexh" fits
}

}  // namespace
}  // namespace emission::ui
