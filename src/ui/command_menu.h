#pragma once

#include <QMenu>

namespace emission::ui {

// The window's context menu: eight command items and four separators in their fixed order, with
// the visibility of the data view. Items are always enabled and carry no shortcut or accelerator;
// a separator is drawn only between two shown items. The items' commands are connected by the
// window that owns the menu.
class CommandMenu : public QMenu {
    Q_OBJECT
public:
    explicit CommandMenu(QWidget* parent);

    QAction* const N6;   // import from a text file
    QAction* const N1;   // paste a row from the clipboard
    QAction* const kl;   // PM entry
    QAction* const N4;   // separator
    QAction* const N2;   // compute
    QAction* const N7;   // export to a text file
    QAction* const N8;   // separator
    QAction* const N3;   // re-enter
    QAction* const N9;   // separator
    QAction* const N10;  // clear
    QAction* const N5;   // separator
    QAction* const N11;  // exit (never shown)
};

}  // namespace emission::ui
