// The test report from the result view's menu: written to a PDF file and printed, with the
// identification fields asked first and kept for the rest of the run.
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "../exchange/test_files.h"
#include "keyboard_fixture.h"
#include "pdf_tools.h"

namespace emission::ui {
namespace {

using emission::testing::DataFile;
using emission::testing::PdfPageCount;
using emission::testing::PdfText;

class ReportCommands : public KeyboardFixture {
protected:
    // Imports the 13-mode data file and computes with a PM value, through the menu.
    void Evaluate() {
        ASSERT_TRUE(QFile::copy(QFile::decodeName(DataFile("import_13_crlf.txt").c_str()), dataFile));
        dialogs.openAnswers.push_back(dataFile);
        ASSERT_TRUE(Choose("N6"));
        dialogs.inputAnswers.push_back(QStringLiteral("0.12"));
        ASSERT_TRUE(Choose("kl"));
        ASSERT_TRUE(InResultView());
    }

    // The CO, HC and NOx values of the result line, as the report must show them.
    QStringList ResultValues() {
        QStringList values;
        for (int col = 1; col <= 3; ++col) {
            const QString cell = QString::fromLatin1(form.book().results.text(col, 23));
            values << cell.mid(cell.indexOf(QLatin1Char(':')) + 1);
        }
        return values;
    }

    void ExpectReport(const QString& pdf) {
        ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        EXPECT_EQ(PdfPageCount(pdf), 2);
        const QString text = PdfText(pdf);
        for (const QString& expected : QStringList{QStringLiteral("压燃式发动机排放试验报告"), QStringLiteral("YC6L-280"),
                                                   QStringLiteral("排放试验室"), QStringLiteral("engine_run.txt"),
                                                   QStringLiteral("0.12 g/kW.h"), QStringLiteral("13 工况")} +
                                           ResultValues())
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }

    report::ReportFields fields{QStringLiteral("YC6L-280"), {}, {}, {}, QStringLiteral("排放试验室"), {}};
    QTemporaryDir folder;
    const QString dataFile = folder.filePath(QStringLiteral("engine_run.txt"));
};

TEST_F(ReportCommands, ExportAsksForTheFieldsThenWritesTheReportWhereTheUserChose) {
    Evaluate();
    dialogs.reportFieldAnswers.push_back(fields);
    const QString chosen = folder.filePath(QStringLiteral("报告.pdf"));
    dialogs.saveAnswers.push_back(chosen);
    ASSERT_TRUE(Choose("exportReport"));
    EXPECT_EQ(dialogs.saveSuggestion, folder.filePath(QStringLiteral("engine_run.pdf")));
    EXPECT_EQ(dialogs.saveSuffix, QStringLiteral("pdf"));
    ExpectReport(chosen);
    EXPECT_TRUE(dialogs.messages.empty());

    // The fields come back the next time; a cancelled fields dialog asks for no file.
    const std::size_t fileDialogs = dialogs.saveCaptions.size();
    ASSERT_TRUE(Choose("exportReport"));
    ASSERT_EQ(dialogs.reportFieldsOffered.size(), 2u);
    EXPECT_EQ(dialogs.reportFieldsOffered.back(), fields);
    EXPECT_EQ(dialogs.saveCaptions.size(), fileDialogs);
}

TEST_F(ReportCommands, PrintSendsTheSameReportToThePrinterTheDialogSetUp) {
    Evaluate();
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    dialogs.reportFieldAnswers.push_back(fields);
    dialogs.printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    ASSERT_TRUE(Choose("printReport"));
    ExpectReport(printed);

    // Cancelled in the print dialog: nothing is printed.
    QFile::remove(printed);
    dialogs.reportFieldAnswers.push_back(fields);
    dialogs.printDialog = [](QPrinter&) { return false; };
    ASSERT_TRUE(Choose("printReport"));
    EXPECT_FALSE(QFileInfo::exists(printed));
}

}  // namespace
}  // namespace emission::ui
