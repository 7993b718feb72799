// The references for the start-up benchmark: a bare Qt Widgets program showing one empty window,
// or, with the argument "--label", one window holding a single Chinese text label (which makes
// Qt load its font database and a CJK face before the window is shown, as any window with text
// must).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("试验数据："), &window))->adjustSize();
    window.show();
    return app.exec();
}
