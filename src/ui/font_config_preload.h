#pragma once

#include <thread>

namespace emission::ui {

// Reads the system's font configuration (fontconfig's configuration files and font caches) on a
// second thread. Qt reads it when the first widget measures text, and the reading takes a few
// milliseconds; started before the QApplication, it runs while the toolkit connects to the display
// and loads its plugins instead of after them.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Blocks until the configuration is read. Called before the first widget is created, it keeps
    // Qt from reading the configuration a second time alongside.
    void wait();

private:
    std::thread reader_;
};

}  // namespace emission::ui
