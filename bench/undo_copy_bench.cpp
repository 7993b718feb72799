// The window's undo stack and copy, offscreen:
//   undo_copy_bench undo [TEXT_BYTES]  heap that 10,000 cell edits keep for undo, each edit a text
//                                      of TEXT_BYTES bytes (9 by default, a number such as
//                                      1234.5678) written through the grid's model, as a cell editor
//                                      writes it, into the 130 cells of rows 1 to 10 in turn
//   undo_copy_bench copy               time of "复制全部" on a computed 13-mode result sheet,
//                                      from the menu item to the text on the clipboard
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "offscreen_window.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

std::size_t HeapInUse() { return mallinfo2().uordblks; }

int MeasureUndo(emission::ui::MainWindow& form, int textBytes) {
    QAbstractItemModel* model = form.findChild<QTableView*>("StringGrid1")->model();
    const auto* undo = form.findChild<QUndoStack*>();
    constexpr int kEdits = 10'000;
    const std::size_t before = HeapInUse();
    for (int edit = 0; edit < kEdits; ++edit) {
        const int cell = edit % 130;
        std::string text = std::to_string(1000 + edit) + ".5678";
        text.resize(static_cast<std::size_t>(textBytes), '0');
        model->setData(model->index(cell / 13 + 1, cell % 13 + 1), QString::fromStdString(text), Qt::EditRole);
    }
    const std::size_t after = HeapInUse();
    std::printf("undo: %d edits of %d-byte texts, %d steps on the undo stack\n", kEdits, textBytes, undo->count());
    std::printf("  heap kept       %8.2f MB (%.0f bytes a step)\n", (after - before) / 1e6,
                static_cast<double>(after - before) / undo->count());
    return undo->count() == kEdits ? 0 : 1;
}

int MeasureCopy(emission::ui::MainWindow& form) {
    const char* values[] = {"20", "600", "25", "1000", "50", "300", "100", "800", "100"};
    for (int mode = 1; mode <= 13; ++mode)
        for (int row = 1; row <= 9; ++row)
            form.book().testData.setText(mode, row, values[row - 1]);
    form.findChild<QAction*>("N2")->trigger();
    QAction* copyAll = form.findChild<QAction*>("copyWholeSheet");
    constexpr int kCopies = 1000;
    std::vector<double> times;
    for (int copy = 0; copy < kCopies; ++copy) {
        QApplication::clipboard()->clear();
        const Clock::time_point start = Clock::now();
        copyAll->trigger();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const QString text = QApplication::clipboard()->text();
    std::sort(times.begin(), times.end());
    std::printf("copy: the whole 13-mode result sheet, %lld characters in %lld lines, %d copies\n",
                static_cast<long long>(text.size()), static_cast<long long>(text.count("\r\n")), kCopies);
    std::printf("  median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n", times[kCopies / 2],
                times[kCopies * 99 / 100], times.back());
    return text.count("\r\n") == 24 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario != "undo" && scenario != "copy") {
        std::fprintf(stderr, "usage: %s undo [TEXT_BYTES] | copy\n", argv[0]);
        return 2;
    }
    emission::bench::OffscreenWindow offscreen(argc, argv);
    emission::ui::MainWindow& form = offscreen.window();
    if (scenario == "undo")
        return MeasureUndo(form, argc > 2 ? std::max(1, std::atoi(argv[2])) : 9);
    return MeasureCopy(form);
}
