#pragma once

#include <QRectF>
#include <QString>
#include <string>

#include "report/report_canvas.h"
#include "report/report_content.h"
#include "report/report_fields.h"

class QPagedPaintDevice;

namespace emission::report {

inline const QString kReportTitle = QStringLiteral("压燃式发动机排放试验报告");
// The report's pages are A4 portrait with this margin (millimetres) on every side.
inline constexpr double kPageMargin = 12.0;

// Where the charts were drawn, in millimetres from the top left corner of the printable area of
// their page (counted from 0), so that tests can look into a rendered page.
struct ReportLayout {
    int pageCount = 0;
    int chartPage = 0;
    QRectF contributionChart;
    QRectF modeMapPlot;  // the map's plotting area, inside its frame
};

// Lays the report out and draws it on a canvas of A4 portrait pages: one page for 5 and 8 modes,
// two for 13.
ReportLayout DrawReport(Canvas& canvas, const ReportContent& content, const ReportHeader& header);

// Draws the report onto any paged device (a printer) whose page is already set up, A4 portrait
// with the report's margins. Needs a QGuiApplication for the fonts.
ReportLayout PaintReport(QPagedPaintDevice& device, const ReportContent& content, const ReportHeader& header);

// The report as a PDF document with its faces embedded, and where its charts are.
struct RenderedReport {
    std::string pdf;
    ReportLayout layout;
};
RenderedReport RenderReportPdf(const ReportContent& content, const ReportHeader& header);

// Reads the faces the PDF documents draw with, which the first document would read otherwise:
// std::bad_alloc where memory runs short for them.
void ReadReportPdfFaces();

}  // namespace emission::report
