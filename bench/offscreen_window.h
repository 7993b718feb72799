#pragma once

#include <QApplication>
#include <QByteArray>

#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

namespace emission::bench {

// The program's window as a user starts it, on Qt's offscreen platform: shown, with the events of
// its first showing handled.
class OffscreenWindow {
public:
    OffscreenWindow(int& argc, char** argv) : app_(argc, argv), form_(dialogs_) {
        form_.show();
        QApplication::processEvents();
    }

    ui::MainWindow& window() { return form_; }

private:
    // The platform is chosen before the application starts.
    struct OffscreenPlatform {
        OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    } platform_;
    QApplication app_;
    ui::QtDialogs dialogs_;
    ui::MainWindow form_;
};

}  // namespace emission::bench
