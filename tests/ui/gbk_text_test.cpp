#include "qt_text/gbk_text.h"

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
    // A text cut after the lead byte of "数" (CA FD) shows that byte as undecodable, and the next
    // text, holding only the trail byte, does not complete the character with it.
    EXPECT_EQ(DecodeGbk("a\xCA"), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(DecodeGbk("\xFD"), QStringLiteral("\uFFFD"));
    EXPECT_EQ(DecodeGbk("\xCA\xFD"), QStringLiteral("数"));
}

// A clipboard of megabytes is converted piece by piece; the pieces must not show.
TEST(GbkText, LongTextsConvertAsAWhole) {
    for (const qsizetype before : {16383, 16384, 40000}) {
        const QString text = QString(before, QLatin1Char('a')) + QStringLiteral("😀") + QStringLiteral("中").repeated(30000);
        std::string expected = std::string(static_cast<std::size_t>(before), 'a') + "?";
        for (int i = 0; i < 30000; ++i)
            expected += "\xD6\xD0";
        EXPECT_EQ(EncodeGbk(text), expected) << before;
    }
}

TEST(GbkText, UndecodableBytesShowAsTheReplacementCharacter) {
    const struct {
        const char* bytes;
        QString shown;
    } cases[] = {
        {"1.02\x81", QStringLiteral("1.02\uFFFD")},  // a lead byte without its second byte
        {"1\x81 2", QStringLiteral("1\uFFFD 2")},     // a lead byte before a byte that cannot follow it
        {"\x81\x7F\xD6\xD0", QStringLiteral("\uFFFD\u007F中")},
        {"\xD6\xD0\n", QStringLiteral("中\n")},     // a text's own last line break stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeGbk(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace emission::ui
