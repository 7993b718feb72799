/*
 * Reads the window through Qt's accessibility tree and checks the roles, names and descriptions of
 * its grids, cells, cell editor, basis selector and menu. The fixture's helpers turn a widget into
 * its accessible interface, a grid position into a cell and the window into its focused object;
 * the tests compare these with captions and sheet texts. The result sheet is reached by filling in
 * data and triggering N2, and tests that depend on the focus activate the window first.
 */
#include <QAccessible>
#include <QComboBox>
#include <QTest>
#include <tuple>

#include "grid_mouse.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

// What a screen reader is told: every control's role and name, read through Qt's accessibility
// interfaces as the platform bridge reads them.
class AccessibleNames : public WindowFixture {
protected:
    static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    // A missing interface gives "(none)", so it cannot pass for an object whose name is empty,
    // such as that of an empty cell.
    static QString Name(QAccessibleInterface* node) { return node ? node->text(QAccessible::Name) : "(none)"; }

    // The cell (col, row) of a grid as the grid's table interface exposes it.
    static QAccessibleInterface* CellOf(QTableView* grid, int col, int row) {
        // cellAt takes the row first, the reverse of the column-first order used in these tests.
        QAccessibleTableInterface* table = Of(grid)->tableInterface();
        return table ? table->cellAt(row, col) : nullptr;
    }

    // Follows the focus down from the window to the innermost object that holds it.
    QAccessibleInterface* FocusedObject() {
        QAccessibleInterface* node = Of(&form);
        // The loop ends at a node that reports no focused child, so a cell is reached by way of
        // its table.
        while (QAccessibleInterface* inner = node->focusChild())
            node = inner;
        return node;
    }

    void ExpectGrid(const char* grid, const QString& caption) {
        QAccessibleInterface* node = Of(Grid(grid));
        EXPECT_EQ(node->role(), QAccessible::Table) << grid;
        EXPECT_EQ(Name(node), caption) << grid;
        QAccessibleInterface* panel = Of(Grid(grid)->parentWidget());
        EXPECT_EQ(panel->role(), QAccessible::Grouping) << grid;
        EXPECT_EQ(Name(panel), caption) << grid;
    }
};

TEST_F(AccessibleNames, GridsPanelsAndCells) {
    EXPECT_EQ(Name(Of(&form)), QStringLiteral("压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL"));
    ExpectGrid("StringGrid1", QStringLiteral("试验数据："));
    struct NamedCell {
        int col, row;
        QString name;
    };
    // The first name is Unicode, although the sheet stores that label's last character as two
    // bytes of code page 936; the last entry is an empty cell, which must still have an object of
    // its own.
    const NamedCell dataCells[] = {{0, 3, QStringLiteral("T_Air_℃")}, {1, 10, "0.0833"}, {13, 0, "13"}, {4, 4, ""}};
    for (const NamedCell& cell : dataCells) {
        QAccessibleInterface* node = CellOf(Grid("StringGrid1"), cell.col, cell.row);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Cell);
        EXPECT_EQ(Name(node), cell.name) << cell.col << "," << cell.row;
    }

    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    ExpectGrid("StringGrid2", QStringLiteral("计算结果："));
    EXPECT_EQ(Name(CellOf(Grid("StringGrid2"), 0, 23)), "TATLE");
    EXPECT_EQ(Name(CellOf(Grid("StringGrid2"), 5, 23)), "g/kW.h");
}

// The cell editor is named after its cell's row label and mode number.
TEST_F(AccessibleNames, CellEditorNamesItsCell) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const GridMouse data(Grid("StringGrid1"));
    // The row label comes first, then the column's mode number, so the second name ends in two
    // 13s: one from WF_g_13, one for mode 13.
    for (const auto& [col, row, name] : {std::tuple{2, 2, "Gah_kg/h 2"}, std::tuple{13, 10, "WF_g_13 13"}}) {
        data.Click(col, row);
        QTest::keyClick(data.Window(), Qt::Key_5);
        QWidget* editor = QApplication::focusWidget();
        // Typing moves the focus from the grid to the editor; without that, the checks below would
        // read the grid instead.
        ASSERT_NE(editor, Grid("StringGrid1")) << "no editor opened";
        EXPECT_EQ(Of(editor)->role(), QAccessible::EditableText);
        EXPECT_EQ(Name(Of(editor)), name);
        // Closes the editor without keeping the 5, before the next cell is clicked.
        QTest::keyClick(data.Window(), Qt::Key_Escape);
    }
}

// In the result view the object with the focus is the result sheet's current cell.
TEST_F(AccessibleNames, FocusIsReportedOnTheShownSheet) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    FillComputableData();
    // Leaves the data sheet at (2, 2), while the focus expected below is on cell (1, 1) of the
    // result sheet.
    GridMouse(Grid("StringGrid1")).Click(2, 2);
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    QAccessibleInterface* focused = FocusedObject();
    EXPECT_EQ(focused->role(), QAccessible::Cell);
    ASSERT_NE(focused->parent(), nullptr);
    EXPECT_EQ(Name(focused->parent()), QStringLiteral("计算结果："));
    EXPECT_EQ(Name(focused), QString::fromStdString(form.book().results.text(1, 1)));
}

// On this platform a drop-down is named by the text it shows; its hint describes it.
TEST_F(AccessibleNames, BasisSelectorShowsItsChoiceAndDescribesItselfByItsHint) {
    const GridMouse data(Grid("StringGrid1"));
    // CO starts on the wet basis and NOx on the dry one, so the name changes from row 6 to row 8
    // while the description stays the same.
    for (const auto& [row, shown] : {std::pair{6, QStringLiteral("湿基")}, std::pair{8, QStringLiteral("干基")}}) {
        data.Click(0, row);
        QAccessibleInterface* selector = Of(form.findChild<QComboBox*>("ComboBox1"));
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->role(), QAccessible::ComboBox);
        EXPECT_EQ(Name(selector), shown);
        EXPECT_EQ(selector->text(QAccessible::Description), QStringLiteral("默认为干基"));
    }
}

TEST_F(AccessibleNames, MenuItemsByTheirCaptions) {
    QAccessibleInterface* menu = Of(form.findChild<QMenu*>("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    QStringList items;
    int separators = 0;
    // Separators are children too: 7 of them and 15 items make 22. The items are compared in
    // order, so moving an entry fails the test as surely as renaming it.
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* entry = menu->child(i);
        if (entry->role() == QAccessible::Separator) {
            ++separators;
            continue;
        }
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        items << Name(entry);
    }
    EXPECT_EQ(separators, 7);
    EXPECT_EQ(items, (QStringList{QStringLiteral("从文本中导入试验数据"), QStringLiteral("从粘贴板中导入试验数据"),
                                  QStringLiteral("输入PM值"), QStringLiteral("进行计算"),
                                  QStringLiteral("导出全部数据到文本"), QStringLiteral("导出试验报告(PDF)"),
                                  QStringLiteral("打印试验报告"), QStringLiteral("重新输入数据"),
                                  QStringLiteral("清空数据"), QStringLiteral("退出程序"), QStringLiteral("复制"),
                                  QStringLiteral("复制全部"), QStringLiteral("撤销"), QStringLiteral("重做"),
                                  QStringLiteral("保存试验数据")}));
}

}  // namespace
}  // namespace emission::ui
