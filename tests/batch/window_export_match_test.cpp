// The batch program's result file against the window's own export of the same data: the window
// is driven as a user drives it (clicks on the sheet, menu items, dialog answers), the program is
// run from outside, and the two files must match byte for byte.
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

#include "../ui/grid_mouse.h"
#include "../ui/window_fixture.h"
#include "batch_process.h"

namespace emission::ui {
namespace {

using emission::testing::DataFile;
using emission::testing::ReadBytes;
using emission::testing::RunBatchProgram;

struct MatchCase {
    const char* name;
    const char* dataFile;
    int cycleClicks;  // releases on the heading of row 10 from start-up
    const char* cycleOption;
    const char* pm;      // typed into the PM entry; none: the compute command instead
    int basisRow;        // heading clicked to choose a basis (6 CO, 7 HC, 8 NOx); 0 for none
    int basisItem;       // 0 dry, 1 wet
    std::vector<std::string> basisOptions;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class BatchMatchesWindow : public WindowFixture, public ::testing::WithParamInterface<MatchCase> {
protected:
    // Opens the basis selector over the gas heading and clicks the item in its list.
    void ChooseBasis(int row, int item) {
        data.Click(0, row);
        auto* selector = form.findChild<QComboBox*>("ComboBox1");
        ASSERT_NE(selector, nullptr);
        selector->showPopup();
        QAbstractItemView* list = selector->view();
        const QPoint point = list->visualRect(list->model()->index(item, 0)).center();
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release just after opening
        QTest::mouseMove(list->viewport(), point);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    }

    GridMouse data{Grid("StringGrid1")};
    QTemporaryDir folder;
};

TEST_P(BatchMatchesWindow, ResultFileIsTheWindowsExportByteForByte) {
    const MatchCase& c = GetParam();
    const std::filesystem::path dataFile = DataFile(c.dataFile);
    for (int click = 0; click < c.cycleClicks; ++click)
        data.Click(0, 10);
    if (c.basisRow != 0)
        ChooseBasis(c.basisRow, c.basisItem);
    dialogs.openAnswers.push_back(QString::fromStdString(dataFile.string()));
    Item("N6")->trigger();
    if (c.pm) {
        dialogs.inputAnswers.push_back(QString::fromUtf8(c.pm));
        Item("kl")->trigger();
    } else {
        Item("N2")->trigger();
    }
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    ASSERT_TRUE(InResultView());
    dialogs.inputAnswers.push_back(QDir(folder.path()).filePath("window"));
    Item("N7")->trigger();
    const std::filesystem::path windowFile = QDir(folder.path()).filePath("window.txt").toStdString();

    std::vector<std::string> arguments{"--cycle", c.cycleOption, "--out", folder.path().toStdString()};
    if (c.pm)
        arguments.insert(arguments.end(), {"--pm", c.pm});
    arguments.insert(arguments.end(), c.basisOptions.begin(), c.basisOptions.end());
    arguments.push_back(dataFile.string());
    const auto run = RunBatchProgram(folder.path().toStdString(), arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;

    const std::string windowExport = ReadBytes(windowFile);
    ASSERT_FALSE(windowExport.empty());
    const std::string resultName = std::string(c.dataFile).substr(0, std::string(c.dataFile).size() - 4) + ".result.txt";
    EXPECT_EQ(ReadBytes(std::filesystem::path(folder.path().toStdString()) / resultName), windowExport);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, BatchMatchesWindow,
    ::testing::Values(MatchCase{"Modes13WithPm", "import_13_crlf.txt", 0, "13", "0.12", 0, 0, {}},
                      MatchCase{"Modes8NoxWet", "import_8.txt", 1, "8", nullptr, 8, 1, {"--basis-nox", "wet"}},
                      MatchCase{"Modes5CoDryWithPm", "import_5.txt", 2, "5", "0.2", 6, 0, {"--basis-co", "dry"}},
                      MatchCase{"Modes13AllWet", "import_13_lf.txt", 0, "13", nullptr, 7, 1,
                                {"--basis-hc", "wet", "--basis-co", "wet"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace emission::ui
