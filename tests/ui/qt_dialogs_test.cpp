#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "ui/main_window.h"

namespace emission::ui {
namespace {

// Answers each modal dialog that opens while `run` executes, in turn, with the next answer. A
// dialog that stays open unanswered (one not expected, or one its answer did not close) is closed
// after a while and counts as a failure, so that a fault cannot hang the test.
void AnswerModals(std::vector<std::function<void(QWidget*)>> answers, const std::function<void()>& run) {
    std::size_t next = 0;
    QPointer<QWidget> answered;  // null again once that dialog is gone: the next may take its address
    QPointer<QWidget> open;
    QElapsedTimer openFor;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != answered && next < answers.size()) {
            // Answered from the event loop, not from inside this poll: a dialog that the answer
            // opens in turn is then seen by the poll as well.
            answered = modal;
            QMetaObject::invokeMethod(
                modal, [&answer = answers[next++], modal] { answer(modal); }, Qt::QueuedConnection);
        } else if (modal != open) {
            open = modal;
            openFor.start();
        } else if (openFor.hasExpired(10000)) {
            ADD_FAILURE() << "a dialog stayed open: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    poll.start(5);
    run();
    EXPECT_EQ(next, answers.size()) << "every expected dialog opened";
}

TEST(QtDialogs, PmEntryAndComputeErrorUseTheRealDialogs) {
    QtDialogs dialogs;
    MainWindow form(dialogs);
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
    EXPECT_EQ(form.book().state.PmText, "0.12");
    EXPECT_EQ(errorText, QStringLiteral("请确认数据的准确性！\n请重新输入数据.")) << "shown as two lines";
}

TEST(QtDialogs, CancelledInputGivesNothing) {
    QtDialogs dialogs;
    std::optional<QString> answer = QStringLiteral("unchanged");
    AnswerModals({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }},
                 [&] { answer = dialogs.inputLine(nullptr, "caption", "prompt", 255); });
    EXPECT_FALSE(answer.has_value());
}

// The names a file dialog lists in its folder, read again until `awaited` is among them or the
// folder has had time to load.
QStringList ListedNames(QFileDialog* dialog, const QString& awaited) {
    auto* list = dialog->findChild<QListView*>("listView");
    QStringList names;
    QDeadlineTimer deadline(3000);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        names.clear();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    } while (!names.contains(awaited) && !deadline.hasExpired());
    return names;
}

// Types a file name into a file dialog's name field, as the user would: with the field focused,
// typing replaces the selection in the file list.
void TypeName(QFileDialog* dialog, const QString& name) {
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    QApplication::setActiveWindow(dialog);
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, name);
    EXPECT_TRUE(field->hasFocus());
}

TEST(QtDialogs, ImportUsesTheOpenDialogThatRemembersTheNameAndTheNoticeBox) {
    QTemporaryDir dir;
    const QString modes = dir.filePath("modes.txt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(EMISSION_TEST_DATA_DIR "/import_13_crlf.txt"), modes));
    QFile noDot(dir.filePath("README"));
    ASSERT_TRUE(noDot.open(QIODevice::WriteOnly));
    noDot.close();

    QtDialogs dialogs;
    MainWindow form(dialogs);
    form.show();
    QStringList shownFilters, listedAsText, listedAsAll;
    AnswerModals({[&](QWidget* modal) {
                     auto* dialog = qobject_cast<QFileDialog*>(modal);
                     ASSERT_NE(dialog, nullptr);
                     auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                     for (int i = 0; i < types->count(); ++i)
                         shownFilters << types->itemText(i);
                     EXPECT_EQ(types->currentIndex(), 0);
                     dialog->setDirectory(dir.path());
                     listedAsText = ListedNames(dialog, "modes.txt");
                     dialog->selectNameFilter(dialog->nameFilters().value(1));
                     listedAsAll = ListedNames(dialog, "README");
                     TypeName(dialog, "modes.txt");
                     static_cast<QDialog*>(dialog)->accept();
                 }},
                 [&] { form.findChild<QAction*>("N6")->trigger(); });
    EXPECT_EQ(shownFilters, (QStringList{QStringLiteral("文本文件(*.txt)"), "*.*"}));
    EXPECT_EQ(listedAsText, QStringList{"modes.txt"});
    EXPECT_EQ(listedAsAll, (QStringList{"modes.txt", "README"}));
    EXPECT_EQ(form.book().testData.text(1, 1), "1.02");

    // The next import offers the name chosen last; a typed name that does not exist is accepted,
    // and the import answers it with its notice.
    QStringList offered;
    QString noticeText;
    AnswerModals({[&](QWidget* modal) {
                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      offered = dialog->selectedFiles();
                      TypeName(dialog, "missing.txt");
                      static_cast<QDialog*>(dialog)->accept();
                  },
                  [&](QWidget* modal) {
                      auto* box = qobject_cast<QMessageBox*>(modal);
                      ASSERT_NE(box, nullptr);
                      EXPECT_EQ(box->windowTitle(), QStringLiteral("注意："));
                      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
                      EXPECT_EQ(box->parentWidget(), &form);
                      noticeText = box->findChild<QLabel*>("qt_msgbox_label")->text();
                      box->button(QMessageBox::Ok)->click();
                  }},
                 [&] { form.findChild<QAction*>("N6")->trigger(); });
    EXPECT_EQ(offered, QStringList{modes});
    EXPECT_EQ(noticeText, QStringLiteral("请注意你的数据文件是否规范！"));
    EXPECT_EQ(form.book().testData.text(1, 1), "1.02");
}

// Closing with unsaved data: the question in the program's own words, then Qt's save dialog, which
// adds ".txt" to a name typed without it.
TEST(QtDialogs, ClosingAsksWithTheProgramsButtonsAndSavesThroughTheSaveDialog) {
    QTemporaryDir dir;
    QtDialogs dialogs;
    MainWindow form(dialogs);
    form.show();
    QApplication::clipboard()->setText("1.5\t2.5");
    form.findChild<QAction*>("N1")->trigger();
    ASSERT_TRUE(form.windowTitle().endsWith('*'));

    const auto question = [](const char* answer) {
        return [answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("保存试验数据"));
            EXPECT_EQ(box->findChild<QLabel*>("qt_msgbox_label")->text(),
                      QStringLiteral("试验数据已修改，尚未保存。\n关闭前是否保存？"));
            QStringList buttons;
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == QString::fromUtf8(answer))
                    chosen = button;
            }
            EXPECT_EQ(QSet<QString>(buttons.begin(), buttons.end()),
                      (QSet<QString>{QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")}));
            ASSERT_NE(chosen, nullptr);
            chosen->click();
        };
    };
    AnswerModals({question("取消")}, [&] { form.windowHandle()->close(); });
    EXPECT_TRUE(form.isVisible());

    QString saveTitle;
    AnswerModals({question("保存"),
                  [&](QWidget* modal) {
                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      saveTitle = dialog->windowTitle();
                      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                      dialog->setDirectory(dir.path());
                      TypeName(dialog, "saved");
                      static_cast<QDialog*>(dialog)->accept();
                  }},
                 [&] { form.windowHandle()->close(); });
    EXPECT_EQ(saveTitle, QStringLiteral("保存试验数据"));
    EXPECT_FALSE(form.isVisible());
    QFile saved(dir.filePath("saved.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\r\n1.5\t"));
}

}  // namespace
}  // namespace emission::ui
