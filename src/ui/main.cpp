#include <QApplication>

#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    emission::ui::SetUpApplication(app);
    emission::ui::QtDialogs dialogs;
    emission::ui::TForm1 form(dialogs);
    form.show();
    return app.exec();
}
