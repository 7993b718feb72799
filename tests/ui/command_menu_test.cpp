#include <QContextMenuEvent>
#include <QTest>

#include "window_fixture.h"

namespace emission::ui {
namespace {

using CommandMenuTest = WindowFixture;

// A right-click at the centre of the widget, as the window system reports it.
void RightClick(QWidget* widget) {
    const QPoint centre = widget->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, centre, widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &click);
}

// The twelve entries in their order, with the two report commands right after the export.
TEST_F(CommandMenuTest, TwelveEntriesInOrderWithoutShortcuts) {
    const auto* menu = form.findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->actions().size(), 14);
    QStringList names;
    for (const QAction* entry : menu->actions().mid(0, 14)) {
        names << entry->objectName();
        if (entry->isVisible()) {  // Qt reports a hidden action as disabled; triggering runs it all the same
            EXPECT_TRUE(entry->isEnabled());
        }
        EXPECT_TRUE(entry->shortcut().isEmpty());
        EXPECT_FALSE(entry->text().contains('&'));
    }
    EXPECT_EQ(names, (QStringList{"N6", "N1", "kl", "N4", "N2", "N7", "exportReport", "printReport", "N8", "N3", "N9",
                                  "N10", "N5", "N11"}));
    EXPECT_EQ(Item("exportReport")->text(), QStringLiteral("导出试验报告(PDF)"));
    EXPECT_EQ(Item("printReport")->text(), QStringLiteral("打印试验报告"));
    EXPECT_EQ(Item("N11")->text(), QStringLiteral("退出程序"));
    EXPECT_FALSE(Item("N11")->isVisible());
}

// The items that keep the engineer's work come after the others, behind a separator, each with the
// shortcut that the menu shows.
TEST_F(CommandMenuTest, WorkKeepingItemsFollowWithTheirShortcuts) {
    const auto* menu = form.findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> added = menu->actions().mid(14);
    struct Expected {
        const char* name;
        QString caption;
        QList<QKeySequence> shortcuts;
    };
    const Expected expected[] = {
        {"copySeparator", "", {}},
        {"copySelection", QStringLiteral("复制"), {QKeySequence("Ctrl+C")}},
        {"copyWholeSheet", QStringLiteral("复制全部"), {}},
        {"undoSeparator", "", {}},
        {"undoDataChange", QStringLiteral("撤销"), {QKeySequence("Ctrl+Z")}},
        {"redoDataChange", QStringLiteral("重做"), {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
        {"saveSeparator", "", {}},
        {"saveTestData", QStringLiteral("保存试验数据"), {QKeySequence("Ctrl+S")}},
    };
    ASSERT_EQ(added.size(), static_cast<qsizetype>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const QAction* entry = added[static_cast<qsizetype>(i)];
        EXPECT_EQ(entry->objectName(), expected[i].name);
        EXPECT_EQ(entry->isSeparator(), expected[i].caption.isEmpty()) << expected[i].name;
        EXPECT_EQ(entry->text(), expected[i].caption);
        EXPECT_EQ(entry->shortcuts(), expected[i].shortcuts) << expected[i].name;
        EXPECT_TRUE(entry->isShortcutVisibleInContextMenu() || entry->shortcuts().isEmpty()) << expected[i].name;
        EXPECT_FALSE(entry->text().contains('&'));
    }
}

TEST_F(CommandMenuTest, DataViewMenuOpensAnywhereInTheWindow) {
    for (QWidget* target : {static_cast<QWidget*>(Grid("StringGrid1")->viewport()),
                            static_cast<QWidget*>(Panel("GroupBox1")), static_cast<QWidget*>(&form)}) {
        EXPECT_EQ(DrawnMenuOf([&] { RightClick(target); }), kDataViewMenu) << target->metaObject()->className();
    }
}

TEST_F(CommandMenuTest, ResultViewMenuShowsItsOwnItems) {
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    EXPECT_EQ(DrawnMenuOf([&] { RightClick(Grid("StringGrid2")->viewport()); }), kResultViewMenu);
    EXPECT_EQ(DrawnMenuOf([&] { RightClick(Panel("GroupBox2")); }), kResultViewMenu);
}

TEST_F(CommandMenuTest, SeparatorsAreNeverFirstLastOrDoubled) {
    for (const char* name : {"N6", "N1", "kl", "N2", "N10", "copySelection", "copyWholeSheet", "undoDataChange",
                             "redoDataChange", "saveTestData"})
        Item(name)->setVisible(false);
    Item("N7")->setVisible(true);
    EXPECT_EQ(DrawnMenuOf([&] { RightClick(&form); }), QStringList{QStringLiteral("导出全部数据到文本")});
}

// The menu key is turned into a context-menu request by the X11 platform itself; the test on a
// real X server covers it.
TEST_F(CommandMenuTest, ShiftF10OpensTheMenu) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Grid("StringGrid1")->setFocus();
    // Through the window, as the window system delivers keys, so that shortcuts apply.
    QWindow* window = form.windowHandle();
    EXPECT_EQ(DrawnMenuOf([&] { QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier); }), kDataViewMenu);
}

}  // namespace
}  // namespace emission::ui
