#include "ui/font_config_preload.h"

#include <fontconfig/fontconfig.h>

namespace emission::ui {

// fontconfig keeps the configuration it reads for the whole process, behind an atomic pointer, so
// Qt's font database finds it read.
FontConfigPreload::FontConfigPreload() : reader_([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload() { wait(); }

void FontConfigPreload::wait() {
    if (reader_.joinable())
        reader_.join();
}

}  // namespace emission::ui
