#include "ui/application_setup.h"

#include <gtest/gtest.h>

namespace emission::ui {
namespace {

TEST(InterfaceFontFamilies, NamesInstalledFacesOnlyWithAChineseFaceLast) {
    const QString msSans = QStringLiteral("MS Sans Serif");
    const QString wenQuanYi = QStringLiteral("WenQuanYi Zen Hei");
    const QString notoCjk = QStringLiteral("Noto Sans CJK SC");
    const struct {
        QStringList installed;
        QStringList asked;
    } cases[] = {
        {{"DejaVu Sans", wenQuanYi}, {wenQuanYi}},
        {{notoCjk, wenQuanYi}, {wenQuanYi}},  // the preferred Chinese face, and no second one
        {{"DejaVu Sans", notoCjk}, {notoCjk}},
        // Micro Hei's degree-Celsius sign is empty: never the window's face.
        {{QStringLiteral("WenQuanYi Micro Hei"), notoCjk}, {notoCjk}},
        {{msSans, notoCjk, wenQuanYi}, {msSans, wenQuanYi}},
        // Without a Chinese face every candidate, so that fontconfig substitutes the nearest.
        {{"DejaVu Sans"}, {msSans, wenQuanYi, notoCjk}},
        {{msSans}, {msSans, wenQuanYi, notoCjk}},
        {{}, {msSans, wenQuanYi, notoCjk}},
    };
    for (const auto& [installed, asked] : cases)
        EXPECT_EQ(InterfaceFontFamilies(installed), asked) << installed.join(", ").toStdString();
}

}  // namespace
}  // namespace emission::ui
