/*
 * Reads the font configuration alongside the QApplication start, then shows the window; dialogs is
 * declared before form because the window keeps a reference to it.
 */
#include <QApplication>

#include "ui/application_setup.h"
#include "ui/font_config_preload.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

int main(int argc, char* argv[]) {
    emission::ui::FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    fontConfig.wait();
    emission::ui::SetUpApplication(app);
    emission::ui::QtDialogs dialogs;
    emission::ui::MainWindow form(dialogs);
    form.show();
    return app.exec();
}
