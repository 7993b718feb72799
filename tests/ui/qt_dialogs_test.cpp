#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/main_window.h"

namespace emission::ui {
namespace {

// Answers each modal dialog that opens while `run` executes, in turn, with the next answer.
void AnswerModals(std::vector<std::function<void(QWidget*)>> answers, const std::function<void()>& run) {
    std::size_t next = 0;
    QWidget* answered = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == answered || next == answers.size())
            return;
        answered = modal;
        answers[next++](modal);
    });
    poll.start(5);
    run();
    EXPECT_EQ(next, answers.size()) << "every expected dialog opened";
}

TEST(QtDialogs, PmEntryAndComputeErrorUseTheRealDialogs) {
    QtDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    QString errorText;
    AnswerModals(
        {[](QWidget* modal) {
             auto* input = qobject_cast<QInputDialog*>(modal);
             ASSERT_NE(input, nullptr);
             EXPECT_EQ(input->windowTitle(), QStringLiteral("输入PM值："));
             EXPECT_EQ(input->labelText(), QStringLiteral("ｇ/kW.h "));
             auto* field = input->findChild<QLineEdit*>();
             EXPECT_EQ(field->maxLength(), 255);
             EXPECT_TRUE(field->text().isEmpty());
             QTest::keyClicks(field, "0.12");
             input->accept();
         },
         [&errorText](QWidget* modal) {
             auto* box = qobject_cast<QMessageBox*>(modal);
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->windowTitle(), QStringLiteral("错误:"));
             EXPECT_EQ(box->icon(), QMessageBox::Critical);
             EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
             errorText = box->findChild<QLabel*>("qt_msgbox_label")->text();
             box->button(QMessageBox::Ok)->click();
         }},
        [&] { form.findChild<QAction*>("kl")->trigger(); });
    EXPECT_EQ(form.Book().state.PmText, "0.12");
    EXPECT_EQ(errorText, QStringLiteral("请确认数据的准确性！\n请重新输入数据.")) << "shown as two lines";
}

TEST(QtDialogs, CancelledInputGivesNothing) {
    QtDialogs dialogs;
    std::optional<QString> answer = QStringLiteral("unchanged");
    AnswerModals({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }},
                 [&] { answer = dialogs.InputLine(nullptr, "caption", "prompt", 255); });
    EXPECT_FALSE(answer.has_value());
}

TEST(QtDialogs, OpenDialogOffersTheFiltersAndStartsWithTheNameChosenLast) {
    QTemporaryDir dir;
    const QString name = dir.filePath("modes.txt");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QStringList filters{QStringLiteral("文本文件(*.txt)"), "*.* (*)"};

    QtDialogs dialogs;
    std::optional<QString> chosen;
    AnswerModals({[&](QWidget* modal) {
                     auto* dialog = qobject_cast<QFileDialog*>(modal);
                     ASSERT_NE(dialog, nullptr);
                     EXPECT_EQ(dialog->nameFilters(), filters);
                     EXPECT_EQ(dialog->selectedNameFilter(), filters[0]);
                     dialog->selectFile(name);
                     static_cast<QDialog*>(dialog)->accept();
                 }},
                 [&] { chosen = dialogs.OpenFileName(nullptr, filters); });
    EXPECT_EQ(chosen, name);

    QStringList preselected;
    AnswerModals({[&](QWidget* modal) {
                     preselected = qobject_cast<QFileDialog*>(modal)->selectedFiles();
                     qobject_cast<QDialog*>(modal)->reject();
                 }},
                 [&] { chosen = dialogs.OpenFileName(nullptr, filters); });
    EXPECT_EQ(preselected, QStringList{name});
    EXPECT_FALSE(chosen.has_value());
}

}  // namespace
}  // namespace emission::ui
