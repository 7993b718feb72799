#include "ui/uncaught_error.h"

#include <gtest/gtest.h>

#include "scripted_dialogs.h"
#include "sheets/number_text.h"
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
    handler.Run([] { ParseNumber("\xD6\xD0");  /* "中" in code page 936 */ });
    handler.Run([&] { after = true; });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, ApplicationTitle());
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("压燃式发动机13与8工况排放计算程序"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'中' is not a valid floating point value."));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(after) << "handlers run on after an error";
}

}  // namespace
}  // namespace emission::ui
