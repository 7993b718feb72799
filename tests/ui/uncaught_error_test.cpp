#include "ui/uncaught_error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_errors.h"
#include "number/number_text.h"
#include "scripted_dialogs.h"
#include "ui/application_setup.h"

namespace emission::ui {
namespace {

TEST(DefaultErrorBoxText, AddsAFullStopUnlessTheMessageEndsInOneOrInACharacterBeforeIt) {
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        {"Disk full", "Disk full."},
        {"Disk full.", "Disk full."},
        {"Disk full ", "Disk full "},
        {"Disk full!", "Disk full!"},
        {"(Disk full)", "(Disk full)"},
        {"Disk-", "Disk-"},                          // "-" sorts just before "."
        {"Disk/", "Disk/."},                         // "/" sorts just after it
        {"path C:\\", "path C:\\."},
        {QStringLiteral("磁盘满"), QStringLiteral("磁盘满.")},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(DefaultErrorBoxText(message), shown) << message.toStdString();
}

TEST(UncaughtErrorHandler, ShowsTheDecodedMessageCaptionedWithTheApplicationTitle) {
    ScriptedDialogs dialogs;
    UncaughtErrorHandler handler(dialogs, nullptr);
    bool after = false;
    handler.run([] { ParseNumber("\xD6\xD0");  /* "中" in code page 936 */ });
    handler.run([&] { after = true; });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, ApplicationTitle());
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("压燃式发动机13与8工况排放计算程序"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'中' is not a valid floating point value."));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(after) << "handlers run on after an error";
}

TEST(UncaughtErrorHandler, ShowsWhateverIsThrown) {
    struct Case {
        std::function<void()> handler;
        QString shown;
    };
    const Case cases[] = {
        // Every byte of the text, the NUL and what follows it included.
        {[] { ParseNumber(std::string("1\0" "5 ", 4)); },
         QStringLiteral("'1") + QChar(0) + QStringLiteral("5 ' is not a valid floating point value.")},
        {[] { throw FileError("Disk full"); }, "Disk full."},
        {[] { throw ArithmeticError("Floating point division by zero"); }, "Floating point division by zero."},
        // Anything else is a fault of the program, never the data's: said so, with what is known.
        {[] { throw std::logic_error("row out of range"); },
         QStringLiteral("程序内部错误（不是数据的问题）：row out of range.")},
        {[] { throw std::bad_alloc(); }, QStringLiteral("程序内部错误（不是数据的问题）：内存不足.")},
        {[] { throw 42; }, QStringLiteral("程序内部错误（不是数据的问题）：未知的错误.")},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        UncaughtErrorHandler handler(dialogs, nullptr);
        handler.run(c.handler);
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.shown.toStdString();
        EXPECT_EQ(dialogs.messages[0].text, c.shown);
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    }
}

// The window brings its views up to date after every entry, so an error box never stands over a
// grid that still shows the texts from before the failed handler.
TEST(UncaughtErrorHandler, RunsTheAfterStepAfterEveryEntryAndBeforeTheErrorBox) {
    ScriptedDialogs dialogs;
    UncaughtErrorHandler handler(dialogs, nullptr);
    std::vector<std::size_t> boxesShownAtAfterStep;
    handler.setAfterEachRun([&] { boxesShownAtAfterStep.push_back(dialogs.messages.size()); });
    handler.run([] {});
    handler.run([] { throw FileError("failed"); });
    EXPECT_EQ(boxesShownAtAfterStep, (std::vector<std::size_t>{0, 0}));
    ASSERT_EQ(dialogs.messages.size(), 1u);

    // An error of the after step itself is shown like any other, once.
    handler.setAfterEachRun([] { throw FileError("after step"); });
    handler.run([] {});
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "after step.");
    handler.run([] { throw FileError("handler"); });
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, "handler.") << "the entry's own error comes first";
}

// A callback that must answer at once gets the fallback when it fails; the box waits for the event
// loop, one at a time, so that a callback failing at every repaint cannot pile boxes up.
TEST(UncaughtErrorHandler, AnswersWithTheFallbackAndShowsTheErrorOnceBackInTheEventLoop) {
    ScriptedDialogs dialogs;
    QWidget owner;  // outlives the handler, and takes a waiting report with it
    UncaughtErrorHandler handler(dialogs, &owner);
    bool afterStepRan = false;
    handler.setAfterEachRun([&] { afterStepRan = true; });

    EXPECT_EQ(handler.answer(0, [] { return 7; }), 7);
    EXPECT_EQ(handler.answer(-1, []() -> int { throw FileError("Cell unreadable"); }), -1);
    EXPECT_EQ(handler.answer(QString("none"), []() -> QString { throw 42; }), "none");
    handler.answer([] { throw FileError("Editor failed"); });
    EXPECT_TRUE(dialogs.messages.empty()) << "no box inside the callback";
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 1u) << "the errors that came while one waited are dropped";
    EXPECT_EQ(dialogs.messages[0].text, "Cell unreadable.");
    EXPECT_EQ(dialogs.messages[0].title, ApplicationTitle());
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);

    // While the box is open, a repaint that fails again shows no second box; after it, a new
    // failure shows its own.
    dialogs.onMessage = [&] { EXPECT_EQ(handler.answer(0, []() -> int { throw 42; }), 0); };
    handler.answer([] { throw FileError("Second failure"); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Second failure.");
    EXPECT_FALSE(afterStepRan) << "an answering callback changes no sheet";
}

}  // namespace
}  // namespace emission::ui
