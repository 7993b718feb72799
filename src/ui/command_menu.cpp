/*
 * Builds the popup menu while the members are initialized: each initializer appends one item or
 * separator to the menu and keeps the pointer. Names, captions, first visibility and shortcuts are
 * fixed here, but no item is connected to a handler.
 */
#include "ui/command_menu.h"

namespace emission::ui {

namespace {

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, bool shown) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setVisible(shown);
    return item;
}

// An item whose shortcuts work in the whole window, not only while the menu is open, and which the
// menu shows with its first shortcut.
QAction* AddShortcutItem(QMenu* menu, QWidget* window, const char* name, const QString& caption,
                         const QList<QKeySequence>& shortcuts) {
    QAction* item = AddItem(menu, name, caption, true);
    // The order matters for display: redo lists Ctrl+Y before Ctrl+Shift+Z, so the menu shows
    // Ctrl+Y while both work.
    item->setShortcuts(shortcuts);
    item->setShortcutContext(Qt::WindowShortcut);
    // Set explicitly because Qt's default for context menus depends on the platform.
    item->setShortcutVisibleInContextMenu(true);
    // A shortcut is active only through a widget that carries its action, and the menu is hidden
    // most of the time. Adding the action to the window does not transfer ownership; the menu
    // still owns it.
    window->addAction(item);
    return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

}  // namespace

// Members are initialized in the order the class declares them, not the order of this list, so
// that declaration order decides the order of the menu. The parent must not be null, because the
// shortcut items are added to it.
CommandMenu::CommandMenu(QWidget* parent)
    : QMenu(parent),
      importFile(AddItem(this, "N6", QStringLiteral("从文本中导入试验数据"), true)),
      pasteRow(AddItem(this, "N1", QStringLiteral("从粘贴板中导入试验数据"), true)),
      enterPm(AddItem(this, "kl", QStringLiteral("输入PM值"), true)),
      beforeCompute(AddSeparator(this, "N4")),
      compute(AddItem(this, "N2", QStringLiteral("进行计算"), true)),
      exportAll(AddItem(this, "N7", QStringLiteral("导出全部数据到文本"), false)),
      exportReport(AddItem(this, "exportReport", QStringLiteral("导出试验报告(PDF)"), false)),
      printReport(AddItem(this, "printReport", QStringLiteral("打印试验报告"), false)),
      beforeReenter(AddSeparator(this, "N8")),
      reenter(AddItem(this, "N3", QStringLiteral("重新输入数据"), false)),
      beforeClear(AddSeparator(this, "N9")),
      clearData(AddItem(this, "N10", QStringLiteral("清空数据"), true)),
      beforeExit(AddSeparator(this, "N5")),
      exitProgram(AddItem(this, "N11", QStringLiteral("退出程序"), false)),
      copySeparator(AddSeparator(this, "copySeparator")),
      copySelection(AddShortcutItem(this, parent, "copySelection", QStringLiteral("复制"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_C)})),
      copyWholeSheet(AddItem(this, "copyWholeSheet", QStringLiteral("复制全部"), true)),
      undoSeparator(AddSeparator(this, "undoSeparator")),
      undoDataChange(AddShortcutItem(this, parent, "undoDataChange", QStringLiteral("撤销"),
                                     {QKeySequence(Qt::CTRL | Qt::Key_Z)})),
      redoDataChange(AddShortcutItem(this, parent, "redoDataChange", QStringLiteral("重做"),
                                     {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})),
      saveSeparator(AddSeparator(this, "saveSeparator")),
      saveTestData(AddShortcutItem(this, parent, "saveTestData", QStringLiteral("保存试验数据"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_S)})) {
    setObjectName("PopupMenu1");
    // With reenter hidden, beforeReenter and beforeClear have nothing visible between them;
    // collapsing draws such neighbours as one line and drops separators at the menu's ends.
    setSeparatorsCollapsible(true);
}

}  // namespace emission::ui
