#include "ui/gbk_text.h"

#include <gtest/gtest.h>

namespace emission::ui {
namespace {

TEST(GbkText, ConvertsBothWaysAndMarksWhatTheCodePageLacks) {
    // "试验数据：" (test data) in code page 936.
    const std::string testData = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA";
    EXPECT_EQ(DecodeGbk(testData), QStringLiteral("试验数据："));
    EXPECT_EQ(EncodeGbk(QStringLiteral("试验数据：")), testData);
    EXPECT_EQ(DecodeGbk("\x80"), QStringLiteral("€"));  // code page 936's single-byte euro sign
    EXPECT_EQ(EncodeGbk(QStringLiteral("a😀b")), "a?b");
}

TEST(GbkText, EachConversionStartsAfreshAfterACutCharacter) {
    // A text cut after the lead byte of "数" (CA FD) loses that byte, and the next text, holding
    // only the trail byte, does not complete the character with it.
    EXPECT_EQ(DecodeGbk("a\xCA"), QStringLiteral("a"));
    EXPECT_EQ(DecodeGbk("\xFD"), QString());
    EXPECT_EQ(DecodeGbk("\xCA\xFD"), QStringLiteral("数"));
}

}  // namespace
}  // namespace emission::ui
