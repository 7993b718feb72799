#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <QGroupBox>
#include <QTableView>

#include "scripted_dialogs.h"
#include "ui/main_window.h"

namespace emission::ui {

// The menus that the two views draw, as DrawnMenuOf reports them: the view's commands, then
// behind a separator the items that keep the engineer's work (undo and redo in the data view only).
inline const QStringList kCopyAndSaveItems{"-", QStringLiteral("复制"), QStringLiteral("复制全部"), "-",
                                           QStringLiteral("保存试验数据")};
inline const QStringList kDataViewMenu{QStringLiteral("从文本中导入试验数据"),
                                       QStringLiteral("从粘贴板中导入试验数据"), QStringLiteral("输入PM值"), "-",
                                       QStringLiteral("进行计算"), "-", QStringLiteral("清空数据"),
                                       "-", QStringLiteral("复制"), QStringLiteral("复制全部"),
                                       "-", QStringLiteral("撤销"), QStringLiteral("重做"),
                                       "-", QStringLiteral("保存试验数据")};
inline const QStringList kResultViewMenu = QStringList{QStringLiteral("输入PM值"), "-",
                                                       QStringLiteral("导出全部数据到文本"),
                                                       QStringLiteral("导出试验报告(PDF)"),
                                                       QStringLiteral("打印试验报告"), "-",
                                                       QStringLiteral("重新输入数据")} +
                                           kCopyAndSaveItems;

// A shown main window whose dialogs are answered by a script.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() { form.show(); }

    // results exists once the result view has been shown, basisSelector_ once the basis selector
    // has opened: the window creates them when they are first shown.
    QAction* Item(const char* name) { return form.findChild<QAction*>(name); }
    QGroupBox* Panel(const char* name) { return form.findChild<QGroupBox*>(name); }
    QTableView* Grid(const char* name) { return form.findChild<QTableView*>(name); }

    // Data of every mode that computes without error.
    void FillComputableData() {
        const char* values[] = {"20", "600", "25", "1000", "50", "300", "100", "800", "100"};
        for (int mode = 1; mode <= 13; ++mode)
            for (int row = 1; row <= 9; ++row)
                form.book().testData.setText(mode, row, values[row - 1]);
    }

    // Runs `open`, which should open the context menu, and returns the entries the menu draws, in
    // order ("-" for a separator); the menu is then closed. Empty when no menu opened.
    static QStringList DrawnMenuOf(const std::function<void()>& open) {
        QStringList drawn;
        QTimer inspect;
        QObject::connect(&inspect, &QTimer::timeout, [&drawn, &inspect] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            inspect.stop();
            for (QAction* entry : menu->actions())
                if (!menu->actionGeometry(entry).isEmpty())
                    drawn << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
            menu->close();
        });
        inspect.start(5);
        open();
        return drawn;
    }

    bool InResultView() { return Panel("GroupBox2")->isVisible() && !Panel("GroupBox1")->isVisible(); }
    bool InDataView() { return Panel("GroupBox1")->isVisible() && !Panel("GroupBox2")->isVisible(); }

    ScriptedDialogs dialogs;
    MainWindow form{dialogs};
};

}  // namespace emission::ui
