#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace emission::ui {

class UncaughtErrorHandler;

// The auto-size rule of a window built from panels: its client area always equals the bounding
// box of the visible panels, and that box starts at the client area's top-left corner. It is
// applied whenever a watched panel is shown, hidden, moved or resized; the window keeps that
// fixed size, so neither code nor the user can give it another. The filter fits through the default
// error handler.
class PanelAutoSize : public QObject {
    Q_OBJECT
public:
    PanelAutoSize(QWidget* window, QList<QWidget*> panels, UncaughtErrorHandler& errors);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    UncaughtErrorHandler& errors_;
    QList<QPointer<QWidget>> panels_;
    bool fitting_ = false;  // moving a panel reports a move of its own
};

}  // namespace emission::ui
