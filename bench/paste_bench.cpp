// Paste of huge clipboard texts into the window, with the grid painted as the user would see it:
// one 50 MB field, and 20 MB of short tab-separated fields. For each, the time the window is
// blocked (the paste command chosen from the menu, then the grid painted) and the peak of
// resident memory above what the process held with the text already on the clipboard; then the
// time of a second paint of the same cells and what the process keeps after the paste.
// Runs offscreen; one scenario per process run, so that the peaks do not mix:
//   paste_bench one-field | paste_bench many-fields
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>

#include "offscreen_window.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// A line of /proc/self/status in kB, such as "VmRSS" or "VmHWM".
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Starts a new peak of resident memory from the current size.
bool ResetPeak() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return static_cast<bool>(clearRefs.flush());
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of the process: on a machine shared with other work, the wall time above also
// counts the time the process waited for a processor.
double CpuMillisecondsSince(std::clock_t start) { return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

QString Clipboard(const std::string& scenario, long* fieldCount) {
    if (scenario == "one-field") {
        *fieldCount = 1;
        return QString(50'000'000, QLatin1Char('7'));
    }
    // Fields such as "123.45", each closed by a tab: 20 MB in all.
    const QString field = QStringLiteral("123.45\t");
    *fieldCount = 20'000'000 / field.size();
    return field.repeated(*fieldCount);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario != "one-field" && scenario != "many-fields") {
        std::fprintf(stderr, "usage: %s one-field|many-fields\n", argv[0]);
        return 2;
    }
    emission::bench::OffscreenWindow offscreen(argc, argv);
    emission::ui::MainWindow& form = offscreen.window();
    auto* grid = form.findChild<QTableView*>("StringGrid1");
    auto* paste = form.findChild<QAction*>("N1");

    long fieldCount = 0;
    QApplication::clipboard()->setText(Clipboard(scenario, &fieldCount));
    const long textBytes = QApplication::clipboard()->text().size();  // one byte a character in code page 936
    QApplication::processEvents();
    const long before = StatusKilobytes("VmRSS");
    if (!ResetPeak())
        std::fprintf(stderr, "cannot reset the memory peak; it covers the whole run\n");

    const Clock::time_point start = Clock::now();
    const std::clock_t startCpu = std::clock();
    paste->trigger();
    grid->viewport()->repaint();
    const double blocked = MillisecondsSince(start);
    const double blockedCpu = CpuMillisecondsSince(startCpu);
    const long peak = StatusKilobytes("VmHWM");

    const Clock::time_point again = Clock::now();
    grid->viewport()->repaint();
    const double repaint = MillisecondsSince(again);
    const long after = StatusKilobytes("VmRSS");

    std::printf("%s: %ld fields, %.1f MB of text\n", scenario.c_str(), fieldCount, textBytes / 1e6);
    std::printf("  paste and paint   %8.1f ms (processor %.1f ms)\n", blocked, blockedCpu);
    std::printf("  second paint      %8.1f ms\n", repaint);
    std::printf("  peak above start  %8.1f MB (%.2f x the text)\n", (peak - before) / 1e3,
                (peak - before) * 1e3 / static_cast<double>(textBytes));
    std::printf("  kept after paste  %8.1f MB\n", (after - before) / 1e3);
    std::printf("  cell (1, 1) holds %zu bytes\n", form.book().testData.text(1, 1).size());
    return 0;
}
