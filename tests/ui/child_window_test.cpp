// The program's window and dialogs in a process of their own, started with the environment a user's
// session gives: the system's language and the screen's scale factor.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace emission::ui {
namespace {

// Runs a probe program on the offscreen platform with the given environment variables added and
// returns what it printed, one entry per line.
QStringList RunProbe(const char* program, const QStringList& environment) {
    QProcess probe;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& setting : environment)
        variables.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    probe.setProcessEnvironment(variables);
    probe.start(QString::fromUtf8(program), {});
    EXPECT_TRUE(probe.waitForFinished(30000)) << program;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(DialogLanguage, QtsOwnDialogTextsFollowTheSystemLocale) {
    const struct {
        QStringList environment;
        QStringList shown;     // texts among those the dialogs show
        QStringList notShown;  // texts of the other language
    } cases[] = {
        {{"LANGUAGE=zh_CN", "LC_ALL=zh_CN.UTF-8"},
         {"确定", "取消", "打开(&O)", "查找范围：", "文件名称(&N)："},
         {"OK", "Cancel", "&Open", "Look in:", "File &name:"}},
        {{"LANGUAGE=en_US", "LC_ALL=en_US.UTF-8"}, {"OK", "Cancel", "&Open", "Look in:", "File &name:"}, {"确定", "取消"}},
        {{"LANGUAGE=", "LC_ALL=zh_CN.UTF-8"}, {"确定", "取消"}, {"OK", "Cancel"}},
    };
    for (const auto& c : cases) {
        const QStringList texts = RunProbe(EMISSION_DIALOG_TEXTS_PROBE, c.environment);
        for (const QString& text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << c.environment.join(' ').toStdString() << ": no " << text.toStdString()
                                              << " among " << texts.join(" | ").toStdString();
        for (const QString& text : c.notShown)
            EXPECT_FALSE(texts.contains(text)) << c.environment.join(' ').toStdString() << ": " << text.toStdString();
    }
}

TEST(ScaledScreen, TheWindowDoublesAndShowsTheSameCellsAtScaleFactorTwo) {
    const QStringList single = RunProbe(EMISSION_WINDOW_LAYOUT_PROBE, {"QT_SCALE_FACTOR=1"});
    const QStringList doubled = RunProbe(EMISSION_WINDOW_LAYOUT_PROBE, {"QT_SCALE_FACTOR=2"});
    ASSERT_EQ(single.size(), 4) << single.join('\n').toStdString();
    ASSERT_EQ(doubled.size(), 4) << doubled.join('\n').toStdString();
    EXPECT_EQ(single[0], "client 721 x 229");
    EXPECT_EQ(doubled[0], "client 1442 x 458");
    EXPECT_EQ(single[2], "client 721 x 477");
    EXPECT_EQ(doubled[2], "client 1442 x 954");
    EXPECT_EQ(doubled[1], single[1]) << "the test-data grid";
    EXPECT_EQ(doubled[3], single[3]) << "the result grid";
    EXPECT_TRUE(single[1].endsWith(" 13,10")) << single[1].toStdString();
}

}  // namespace
}  // namespace emission::ui
