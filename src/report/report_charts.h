#pragma once

#include <QRectF>

#include "report/report_canvas.h"
#include "report/report_content.h"

namespace emission::report {

// Contributions: for CO, HC and NOx a bar of the weighted specific emission split into the
// modes' shares, each gas on its own scale with its Euro II limit as a dashed line; the modes
// that make up most of a bar are named beside it.
void DrawContributionChart(Canvas& canvas, const QRectF& frame, const ReportContent& content);

// The cycle's mode map: each mode at its nominal operating point, load against speed, as a
// circle whose area follows its weighting factor and whose colour follows its share of the
// weighted NOx. Returns the plotting area inside the frame.
QRectF DrawModeMap(Canvas& canvas, const QRectF& frame, const ReportContent& content);

}  // namespace emission::report
