// The import, paste and export commands run from their menu items, with scripted dialogs.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "../exchange/test_files.h"
#include "exchange/export_text.h"
#include "ui/application_setup.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

using emission::testing::DataFile;
using emission::testing::ReadBytes;

// The import test compares this title and text exactly for every unusable file, so bad content and
// an unreadable path must give the same notice.
const QString kNoticeTitle = QStringLiteral("注意：");
const QString kNoticeText = QStringLiteral("请注意你的数据文件是否规范！");

// Makes a folder the process's current directory for one test.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& folder) { EXPECT_TRUE(QDir::setCurrent(folder)); }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }

private:
    // Initialised before the constructor body runs, so it holds the directory in force before
    // setCurrent changes it; the destructor goes back there.
    QString previous_ = QDir::currentPath();
};

// The tests queue scripted dialog answers, trigger a menu item, then compare the sheet, the grid's
// model and the recorded dialogs. An answer has to be queued before the trigger, because the
// command asks for it while trigger() runs.
class ExchangeCommands : public WindowFixture {
protected:
    // Every cell of the test-data sheet, hidden columns included.
    std::vector<std::string> DataSheetTexts() {
        // Row 0, column 0 and column kMaxModeCount itself are included, so a before-and-after
        // comparison also notices a write outside the measured cells.
        std::vector<std::string> texts;
        for (int row = 0; row < kDataSheetRows; ++row)
            for (int col = 0; col <= kMaxModeCount; ++col)
                texts.push_back(form.book().testData.text(col, row));
        return texts;
    }

    // What the test-data grid shows in a cell.
    QString Shown(int col, int row) { return Grid("StringGrid1")->model()->index(row, col).data().toString(); }

    QString Copy(const char* dataFile, const QString& name) {
        const QString copy = folder.filePath(name);
        // QFile::copy refuses to overwrite, so a name can be used once per folder.
        EXPECT_TRUE(QFile::copy(QFile::decodeName(DataFile(dataFile).c_str()), copy));
        return copy;
    }

    // Hidden files are listed so that a stray temporary file is noticed; subfolders are left out.
    QStringList FolderEntries() { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir folder;
    // The grid learns of cells the core wrote only through this signal.
    QSignalSpy gridNotified{Grid("StringGrid1")->model(), &QAbstractItemModel::dataChanged};
};

TEST_F(ExchangeCommands, ImportFillsTheGridFromTheChosenFile) {
    // A Chinese file name reaches the file system in its own encoding.
    const std::string weightingFactor = form.book().testData.text(1, 10);
    dialogs.openAnswers.push_back(Copy("import_13_crlf.txt", QStringLiteral("试验数据.txt")));
    Item("N6")->trigger();
    EXPECT_EQ(dialogs.openDialogsShown, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Shown(1, 1), "1.02");
    EXPECT_EQ(Shown(2, 9), "18.6");  // the power column stands before the fuel column in the file
    EXPECT_EQ(Shown(13, 8), "121");
    // The whole import is announced with one signal, not one per cell.
    EXPECT_EQ(gridNotified.count(), 1);
    EXPECT_EQ(form.book().testData.text(1, 10), weightingFactor);
    EXPECT_TRUE(InDataView());
}

TEST_F(ExchangeCommands, FailedImportChangesNothingAndShowsTheNotice) {
    const QString missing = folder.filePath("missing.txt");
    // A named pipe without a writer must not hold the window until something writes to it.
    const QString pipe = folder.filePath("pipe.txt");
    // Stops the test if the pipe cannot be made, since the path would then be just a second
    // missing file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Besides files with unusable content there are a path that does not exist, a folder, a pipe
    // and a device whose data never ends, so the import must limit how much it reads as well as
    // check the format.
    const QString files[] = {Copy("import_13_short.txt", "short.txt"), Copy("import_two_lines.txt", "two.txt"),
                             Copy("import_empty.txt", "empty.txt"), missing, folder.path(), pipe,
                             QStringLiteral("/dev/zero")};
    // On a filled sheet, an import that clears or overwrites cells before it fails shows up in the
    // comparison; an empty sheet could hide the clearing.
    FillComputableData();
    const std::vector<std::string> before = DataSheetTexts();
    for (const QString& file : files) {
        // Emptied for each file, so that the count of one below belongs to this import alone.
        dialogs.messages.clear();
        dialogs.openAnswers.push_back(file);
        Item("N6")->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u) << file.toStdString();
        EXPECT_EQ(dialogs.messages[0].title, kNoticeTitle);
        EXPECT_EQ(dialogs.messages[0].text, kNoticeText);
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(DataSheetTexts(), before) << file.toStdString();
    }
    EXPECT_EQ(Shown(1, 1), "20");
}

TEST_F(ExchangeCommands, CancelledImportChangesNothing) {
    FillComputableData();
    const std::vector<std::string> before = DataSheetTexts();
    // An empty optional stands for a cancelled dialog. Unlike an unusable file, a cancel shows no
    // notice.
    dialogs.openAnswers.push_back(std::nullopt);
    Item("N6")->trigger();
    EXPECT_EQ(dialogs.openDialogsShown, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(DataSheetTexts(), before);
}

TEST_F(ExchangeCommands, PasteWritesTheClipboardRowInCodePage936IntoTheRowSelectedLast) {
    // Column 4 is selected, yet the paste fills the row from column 1: it takes the row from the
    // selection and not the column.
    form.windowState().DataCol = 4;
    form.windowState().DataRow = 7;
    // One column past the four pasted fields, so this text must survive.
    form.book().testData.setText(5, 7, "kept");
    // U+16A0 has no code in code page 936.
    QGuiApplication::clipboard()->setText(QStringLiteral("\t 5 \t中文 \t\t7\u16A0\r\n"));
    // The leading tab makes no empty first field and the line break adds nothing, which leaves
    // four fields. The blanks around 5 and after 中文 go too, and the two adjacent tabs enclose an
    // empty field, so columns 1 to 4 receive 5, 中文, nothing and 7?.
    Item("N1")->trigger();
    const Sheet& data = form.book().testData;
    EXPECT_EQ(data.text(1, 7), "5");
    EXPECT_EQ(data.text(2, 7), "\xD6\xD0\xCE\xC4");  // "中文"
    EXPECT_EQ(data.text(3, 7), "");
    EXPECT_EQ(data.text(4, 7), "7?");
    EXPECT_EQ(data.text(5, 7), "kept");
    EXPECT_EQ(Shown(2, 7), QStringLiteral("中文"));
    EXPECT_EQ(Shown(4, 7), "7?");
    // The setText call above bypasses the model and announces nothing, so the one signal is the
    // paste's, covering the whole row.
    EXPECT_EQ(gridNotified.count(), 1);
    EXPECT_EQ(form.windowState().DataRow, 7);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ExchangeCommands, PasteBeforeAnySelectionGoesToRowOne) {
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5\t2.5"));
    Item("N1")->trigger();
    EXPECT_EQ(Shown(1, 1), "1.5");
    EXPECT_EQ(Shown(2, 1), "2.5");
    // The paste leaves cell (1, 1) selected, and the second paste below goes to the same row.
    EXPECT_EQ(form.windowState().DataCol, 1);
    EXPECT_EQ(form.windowState().DataRow, 1);

    // A clipboard without text empties column 1 of that row.
    QGuiApplication::clipboard()->clear();
    Item("N1")->trigger();
    // Empty text counts as one empty field: column 1 is overwritten with it, and column 2 keeps
    // the value of the first paste.
    EXPECT_EQ(Shown(1, 1), "");
    EXPECT_EQ(Shown(2, 1), "2.5");
}

// Starts each export test with computed results on show and the temporary folder as current
// directory, so that a relative name lands in that folder.
class ExportCommand : public ExchangeCommands {
protected:
    ExportCommand() {
        FillComputableData();
        Item("N2")->trigger();
        EXPECT_TRUE(InResultView());
    }

    // Initialised after the base class's folder and destroyed before it, so the process has left
    // the temporary folder by the time that folder is removed.
    CurrentDirectory current{folder.path()};
};

TEST_F(ExportCommand, WritesTheSheetsUnderTheEnteredNameWithTxtAppended) {
    // The name already ends in .txt, and the extension is still appended: 结果.txt becomes
    // 结果.txt.txt.
    dialogs.inputAnswers.push_back(QStringLiteral("结果.txt"));
    Item("N7")->trigger();
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, QStringLiteral("输入文件路径及名称 "));
    EXPECT_EQ(dialogs.inputs[0].prompt, QStringLiteral("默认为当前路径：　　　　　　　　　"));
    EXPECT_EQ(dialogs.inputs[0].maxLength, 255);
    EXPECT_TRUE(dialogs.messages.empty());
    // Comparing the whole listing also shows that no helper file stays behind after a successful
    // export.
    ASSERT_EQ(FolderEntries(), QStringList{QStringLiteral("结果.txt.txt")});
    std::string expected;
    // Every line ends in CR LF, the last one included. The comparison is on raw bytes, so the
    // encoding is checked as well.
    for (const std::string& line : BuildExportLines(form.book()))
        expected += line + "\r\n";
    EXPECT_EQ(ReadBytes(QFile::encodeName(folder.filePath(QStringLiteral("结果.txt.txt"))).toStdString()), expected);
    EXPECT_TRUE(InResultView());
}

TEST_F(ExportCommand, CancelWritesNothing) {
    dialogs.inputAnswers.push_back(std::nullopt);
    Item("N7")->trigger();
    EXPECT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(ExportCommand, MissingFolderShowsTheDefaultErrorBoxWithTheFullPath) {
    dialogs.inputAnswers.push_back(QStringLiteral("缺少的文件夹/结果"));
    Item("N7")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The box names the absolute path with the extension added, not the relative name that was
    // entered.
    const QString fullPath = QDir::current().absoluteFilePath(QStringLiteral("缺少的文件夹/结果.txt"));
    // Taken from the system's error text instead of being spelled out, because its wording depends
    // on the platform and locale.
    const QString reason = QString::fromLocal8Bit(std::generic_category().message(ENOENT));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Cannot create file \"%1\". %2.").arg(fullPath, reason));
    EXPECT_EQ(dialogs.messages[0].title, ApplicationTitle());
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    // Unlike FolderEntries, this counts folders too, so it would notice an export that created the
    // missing folder.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A copy left by an interrupted rewrite is named in the box, and neither file is touched.
TEST_F(ExportCommand, ALeftoverRewriteCopyIsNamedAndNothingIsWritten) {
    const std::string target = QFile::encodeName(folder.filePath(QStringLiteral("结果.txt"))).toStdString();
    emission::testing::WriteBytes(target, "old");
    // The copy's name is the full target name plus .new, giving 结果.txt.new beside 结果.txt. The two
    // files get different contents, so a rename or overwrite in either direction would show below.
    emission::testing::WriteBytes(target + ".new", "complete new text\r\n");
    dialogs.inputAnswers.push_back(QStringLiteral("结果"));
    Item("N7")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QDir::current().absoluteFilePath(QStringLiteral("结果.txt.new"))))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("interrupted rewrite")));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(ReadBytes(target + ".new"), "complete new text\r\n");
}

}  // namespace
}  // namespace emission::ui
