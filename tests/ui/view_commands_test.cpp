/*
 * Runs the commands that move the window between its data view and its result view: compute, PM
 * entry, re-enter and clear. The tests trigger the menu actions directly, with the answers to
 * input boxes queued beforehand, and then look at three places: the view and its items, the two
 * sheets or the grids showing them, and the dialogs recorded. A compute that succeeds ends in the
 * result view; one that fails ends in the data view, with an error box.
 */
#include "window_fixture.h"

namespace emission::ui {
namespace {

using ViewCommands = WindowFixture;

const QString kErrorTitle = QStringLiteral("错误:");
const QString kErrorText = QStringLiteral("请确认数据的准确性！\r请重新输入数据.");

// The six items that change with the view, shown as in the result view or the data view.
void ExpectResultViewItems(MainWindow& form, bool resultView) {
    for (const char* name : {"N3", "N7"})
        EXPECT_EQ(form.findChild<QAction*>(name)->isVisible(), resultView) << name;
    for (const char* name : {"N6", "N1", "N2", "N10"})
        EXPECT_EQ(form.findChild<QAction*>(name)->isVisible(), !resultView) << name;
    // The PM entry is offered in both views, so it must be able to compute from either.
    EXPECT_TRUE(form.findChild<QAction*>("kl")->isVisible());
}

TEST_F(ViewCommands, ComputeSuccessShowsTheResultView) {
    FillComputableData();
    Item("N2")->trigger();
    EXPECT_TRUE(InResultView());
    ExpectResultViewItems(form, true);
    EXPECT_TRUE(dialogs.messages.empty());
    // A model index takes the row first, while a sheet's text takes the column first: index(23, 1)
    // here is text(1, 23) there.
    const QAbstractItemModel* results = Grid("StringGrid2")->model();
    EXPECT_TRUE(results->index(23, 1).data().toString().startsWith("CO:"));
    EXPECT_EQ(results->index(23, 5).data().toString(), "g/kW.h");
}

TEST_F(ViewCommands, ComputeFailureReentersFirstThenShowsTheMessage) {
    FillComputableData();
    form.book().testData.setText(2, 4, "abc");
    bool dataViewWhileMessageShown = false;
    // Samples the view while the box is up. Checked only after the trigger, a switch made too
    // late, once the box had closed, would look the same.
    dialogs.onMessage = [&] { dataViewWhileMessageShown = InDataView(); };
    Item("N2")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kErrorTitle);
    EXPECT_EQ(dialogs.messages[0].text, kErrorText);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(dataViewWhileMessageShown);
    ExpectResultViewItems(form, false);
    // Mode 2 fails at its first quantity that reads the pressure (row 4): what was written before
    // stays, nothing after it was written.
    const Sheet& results = form.book().results;
    // Results are written mode by mode: mode 1 is complete down to row 17, mode 2 ends after row
    // 3, and row 18 would follow only after the modes.
    EXPECT_FALSE(results.text(1, 17).empty());
    EXPECT_FALSE(results.text(2, 3).empty());
    EXPECT_TRUE(results.text(2, 4).empty());
    EXPECT_TRUE(results.text(1, 18).empty());
}

TEST_F(ViewCommands, ComputeFailureInTheResultViewBringsBackTheDataView) {
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    // One empty cell, the last of the measured data, is enough to make the compute fail.
    form.book().testData.setText(13, 9, "");
    bool dataViewWhileMessageShown = false;
    dialogs.onMessage = [&] { dataViewWhileMessageShown = InDataView(); };
    dialogs.inputAnswers.push_back(QStringLiteral("0.12"));
    Item("kl")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kErrorText);
    EXPECT_TRUE(dataViewWhileMessageShown);
    EXPECT_EQ(form.size(), QSize(721, 229));
}

TEST_F(ViewCommands, PmEntryAsksThenComputes) {
    FillComputableData();
    // The leading space and the full-width letter must survive: the text is neither trimmed nor
    // converted, so the space after "PM:" in the result line is the one typed here.
    dialogs.inputAnswers.push_back(QStringLiteral(" 0.12ｇ"));
    Item("kl")->trigger();
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, QStringLiteral("输入PM值："));
    EXPECT_EQ(dialogs.inputs[0].prompt, QStringLiteral("ｇ/kW.h "));
    EXPECT_EQ(dialogs.inputs[0].maxLength, 255);
    EXPECT_EQ(form.book().state.PmText, " 0.12\xA3\xE7");  // as typed, in code page 936
    EXPECT_TRUE(InResultView());
    EXPECT_EQ(Grid("StringGrid2")->model()->index(23, 4).data().toString(), QStringLiteral("PM: 0.12ｇ"));
}

TEST_F(ViewCommands, PmEntryInTheResultViewComputesAgainAlthoughComputeIsHidden) {
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_FALSE(Item("N2")->isVisible());
    const std::string firstResult = form.book().results.text(1, 23);
    // Emptied so that only a new compute can bring the text back; otherwise the old result would
    // pass for a new one. The PM value does not enter this text, so it must return unchanged.
    form.book().results.setText(1, 23, "");
    dialogs.inputAnswers.push_back(QStringLiteral("0.2"));
    Item("kl")->trigger();
    EXPECT_TRUE(InResultView());
    EXPECT_EQ(form.book().results.text(1, 23), firstResult);
    EXPECT_EQ(form.book().results.text(4, 23), "PM:0.2");
}

TEST_F(ViewCommands, CancelledPmEntryEmptiesThePmTextAndStillComputes) {
    FillComputableData();
    dialogs.inputAnswers.push_back(QStringLiteral("0.12"));
    Item("kl")->trigger();
    Item("N3")->trigger();
    // No value stands for a cancelled input box. The PM text becomes empty, and the compute then
    // leaves the PM cell of the result line as it was.
    dialogs.inputAnswers.push_back(std::nullopt);
    Item("kl")->trigger();
    EXPECT_EQ(dialogs.inputs.size(), 2u);
    EXPECT_TRUE(form.book().state.PmText.empty());
    EXPECT_TRUE(InResultView());
    EXPECT_EQ(form.book().results.text(4, 23), "PM:0.12") << "an earlier PM text stays in the result line";
}

TEST_F(ViewCommands, PmEntryWithIncompleteDataStaysInTheDataView) {
    // No test data is filled in, so the compute fails, but the PM text is stored before that and
    // is kept.
    dialogs.inputAnswers.push_back(QStringLiteral("0.12"));
    Item("kl")->trigger();
    EXPECT_TRUE(InDataView());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kErrorTitle);
    EXPECT_EQ(form.book().state.PmText, "0.12");
}

TEST_F(ViewCommands, ReenterShowsTheDataViewAndKeepsBothSheets) {
    FillComputableData();
    Item("N2")->trigger();
    const std::string result = form.book().results.text(1, 23);
    Item("N3")->trigger();
    EXPECT_TRUE(InDataView());
    ExpectResultViewItems(form, false);
    EXPECT_EQ(form.book().results.text(1, 23), result);
    EXPECT_EQ(form.book().testData.text(1, 1), "20");
}

TEST_F(ViewCommands, ClearEmptiesTheMeasuredDataShownInTheGrid) {
    FillComputableData();
    // A weighting factor in row 10, just below the measured rows 1 to 9: clear must leave it
    // alone.
    form.book().testData.setText(3, 10, "0.5");
    Item("N10")->trigger();
    const QAbstractItemModel* data = Grid("StringGrid1")->model();
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= 13; ++col)
            ASSERT_TRUE(data->index(row, col).data().toString().isEmpty()) << col << "," << row;
    EXPECT_EQ(data->index(10, 3).data().toString(), "0.5");
}

}  // namespace
}  // namespace emission::ui
