#pragma once

#include <QByteArray>
#include <QRectF>

#include "report/report_content.h"
#include "report/report_fields.h"

class QPagedPaintDevice;

namespace emission::report {

// Where the charts were drawn, in millimetres from the top left corner of the printable area of
// their page (counted from 0), so that tests can look into a rendered page.
struct ReportLayout {
    int pageCount = 0;
    int chartPage = 0;
    QRectF contributionChart;
    QRectF modeMapPlot;  // the map's plotting area, inside its frame
};

// Draws the report onto any paged device (a PDF writer, a printer) whose page is already set up,
// A4 portrait; one page for 5 and 8 modes, two for 13. Needs a QGuiApplication for the fonts.
ReportLayout PaintReport(QPagedPaintDevice& device, const ReportContent& content, const ReportHeader& header);

// The report as a PDF document: A4 portrait with 12 mm margins, fonts embedded.
QByteArray RenderReportPdf(const ReportContent& content, const ReportHeader& header);

}  // namespace emission::report
