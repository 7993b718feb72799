#include "batch/gbk_conversion.h"

#include <gtest/gtest.h>

namespace emission::batch {
namespace {

TEST(GbkConversion, Utf8AndCodePage936RoundTrip) {
    const struct {
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"0.15", "0.15"},
        {"T_Air_℃", "T_Air_\xA1\xE6"},
        {"请注意你的数据文件是否规范！",
         "\xC7\xEB\xD7\xA2\xD2\xE2\xC4\xE3\xB5\xC4\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xCA\xC7\xB7\xF1\xB9\xE6\xB7\xB6\xA3\xA1"},
        {"€", "\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbkFrom(c.utf8, "UTF-8"), c.gbk) << c.utf8;
        EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(GbkConversion, WhatCannotBeConvertedIsReplacedOncePerCharacter) {
    EXPECT_EQ(GbkFrom("0.1 😀 mg", "UTF-8"), "0.1 ? mg");  // no such character in code page 936
    EXPECT_EQ(GbkFrom("a\xFF" "b", "UTF-8"), "a?b");        // no UTF-8
    EXPECT_EQ(Utf8FromGbk("1234567\xD6"), "1234567\xEF\xBF\xBD");  // a character cut in half
    EXPECT_EQ(Utf8FromGbk("\xFF" "x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(GbkFrom("\xA3\xAC", "CP936"), "\xA3\xAC");  // a full-width comma stays two bytes
}

}  // namespace
}  // namespace emission::batch
