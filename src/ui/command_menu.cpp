#include "ui/command_menu.h"

namespace emission::ui {

namespace {

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, bool shown) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setVisible(shown);
    return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

}  // namespace

CommandMenu::CommandMenu(QWidget* parent)
    : QMenu(parent),
      N6(AddItem(this, "N6", QStringLiteral("从文本中导入试验数据"), true)),
      N1(AddItem(this, "N1", QStringLiteral("从粘贴板中导入试验数据"), true)),
      kl(AddItem(this, "kl", QStringLiteral("输入PM值"), true)),
      N4(AddSeparator(this, "N4")),
      N2(AddItem(this, "N2", QStringLiteral("进行计算"), true)),
      N7(AddItem(this, "N7", QStringLiteral("导出全部数据到文本"), false)),
      N8(AddSeparator(this, "N8")),
      N3(AddItem(this, "N3", QStringLiteral("重新输入数据"), false)),
      N9(AddSeparator(this, "N9")),
      N10(AddItem(this, "N10", QStringLiteral("清空数据"), true)),
      N5(AddSeparator(this, "N5")),
      N11(AddItem(this, "N11", QStringLiteral("退出程序"), false)) {
    setObjectName("PopupMenu1");
    setSeparatorsCollapsible(true);
}

}  // namespace emission::ui
