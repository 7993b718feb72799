/*
 * Pairs a cycle's mode count with its panel width and caption; any count but 8 or 5 gets the
 * 13-mode pair.
 */
#include "ui/cycle_presentation.h"

namespace emission::ui {

CyclePresentation PresentationOfCycle(int modeCount) {
    switch (modeCount) {
        case 8: return {467, QStringLiteral("压燃式发动机8工况排放计算程序 05/08/2006 -KWL")};
        case 5: return {317, QStringLiteral("压燃式发动机5工况排放计算程序 05/08/2006 -KWL")};
        default: return {724, QStringLiteral("压燃式发动机13工况排放计算程序 05/08/2006 -KWL")};
    }
}

}  // namespace emission::ui
