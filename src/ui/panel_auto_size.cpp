/*
 * Keeps a window shrunk around its visible panels. The constructor installs one filter on each
 * panel, and eventFilter answers their show, hide, move and resize events with fit, which shifts
 * the panels to the origin and fixes the window's size.
 */
#include "ui/panel_auto_size.h"

#include <QEvent>
#include <QWidget>

#include "ui/uncaught_error.h"

namespace emission::ui {

PanelAutoSize::PanelAutoSize(QWidget* window, QList<QWidget*> panels, UncaughtErrorHandler& errors)
    : QObject(window), window_(window), errors_(errors) {
    for (QWidget* panel : panels) {
        panels_.append(panel);
        panel->installEventFilter(this);
    }
}

void PanelAutoSize::fit() {
    if (fitting_)
        return;
    QRect box;
    // Tests isHidden, not isVisible, so panels count even before the window itself is shown.
    for (const QPointer<QWidget>& panel : panels_)
        if (panel && !panel->isHidden())
            box |= panel->geometry();
    if (box.isNull())
        return;  // nothing shown: the window keeps its size until a panel appears
    // Each move below comes back through eventFilter; the flag stops that nested fit from
    // measuring half-shifted panels.
    fitting_ = true;
    for (const QPointer<QWidget>& panel : panels_)
        if (panel && !panel->isHidden())
            panel->move(panel->pos() - box.topLeft());
    // A lone 300x200 panel at (10, 20) has moved to (0, 0) by now, and the window becomes 300x200.
    window_->setFixedSize(box.size());
    fitting_ = false;
}

bool PanelAutoSize::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        errors_.run([this] { fit(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace emission::ui
