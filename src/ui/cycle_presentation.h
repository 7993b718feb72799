#pragma once

#include <QString>

namespace emission::ui {

// How the window shows a cycle: the width of both panels and the caption.
struct CyclePresentation {
    int panelWidth;
    QString caption;
};

// For the cycle of 13, 8 or 5 modes.
CyclePresentation PresentationOfCycle(int modeCount);

}  // namespace emission::ui
