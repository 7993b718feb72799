// Started by the window tests with a scale factor in its environment: shows the program's window
// as the program does and prints, for the data view and then the result view, the client area in
// device pixels and the cells each grid shows in full, so that runs at different scales compare.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include "scripted_dialogs.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"

namespace {

void PrintView(QTextStream& out, const QWidget& window, const QTableView* grid) {
    const QSize client = window.size() * window.devicePixelRatio();
    out << "client " << client.width() << " x " << client.height() << '\n';
    const QAbstractItemModel* model = grid->model();
    out << grid->objectName() << " cells shown whole:";
    for (int row = 0; row < model->rowCount(); ++row)
        for (int col = 0; col < model->columnCount(); ++col)
            if (grid->viewport()->rect().contains(grid->visualRect(model->index(row, col))))
                out << ' ' << col << ',' << row;
    out << '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    emission::ui::SetUpApplication(app);
    emission::ui::ScriptedDialogs dialogs;
    emission::ui::MainWindow form(dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTextStream out(stdout);
    PrintView(out, form, form.findChild<QTableView*>("StringGrid1"));
    for (int mode = 1; mode <= 13; ++mode)
        for (int row = 1; row <= 9; ++row)
            form.book().testData.setText(mode, row, "100");
    form.findChild<QAction*>("N2")->trigger();
    const auto* results = form.findChild<QTableView*>("StringGrid2");
    if (!results || !results->isVisible())
        return 1;
    PrintView(out, form, results);
    return 0;
}
