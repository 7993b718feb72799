#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace emission::testing {

// What a command-line tool prints for the arguments; a failure of the tool, or any complaint it
// makes (poppler's tools report a damaged file on standard error and go on), fails the test.
inline QString ToolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    const QByteArray complaints = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << complaints.toStdString();
    EXPECT_TRUE(complaints.isEmpty()) << program.toStdString() << ": " << complaints.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's text as a reader's tools extract it, laid out as on the page.
inline QString PdfText(const QString& pdf) {
    return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The page count that pdfinfo reads, 0 where it reads none.
inline int PdfPageCount(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(ToolOutput(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

}  // namespace emission::testing
