#include <gtest/gtest.h>

#include "exchange/temporary_file_name.h"

namespace emission {
namespace {

TEST(TemporaryFileName, NamesTheProcessAndTheNumber) {
    EXPECT_EQ(TemporaryFileName(4711, 0xabcu), ".export-4711-00000abc.tmp");
    EXPECT_EQ(TemporaryFileName(4000000000ul, 0xffffffffu), ".export-4000000000-ffffffff.tmp");
}

TEST(TemporaryFileName, GivesBackTheProcessOfTheWritersNamesOnly) {
    EXPECT_EQ(TemporaryFileProcess(TemporaryFileName(4711, 7)), 4711);
    EXPECT_EQ(TemporaryFileProcess(".export-0000abcd.tmp"), -1) << "an older version's name";
    for (const char* other : {".export-abcd.tmp", ".export-12-abcd.tmp", ".export-x1-0000abcd.tmp",
                              ".export--0000abcd.tmp", ".export-12345678901-0000abcd.tmp", ".export-12-0000abcg.tmp",
                              "export-12-0000abcd.tmp", ".export-12-0000abcd.txt", ".export-0000abcg.tmp", ""})
        EXPECT_FALSE(TemporaryFileProcess(other).has_value()) << other;
}

TEST(TemporaryFileName, KnowsTheStartOfAnExportTextAndOfAReport) {
    const std::string start = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA\r\n";
    ASSERT_EQ(start.size(), kExportStartBytes);
    EXPECT_TRUE(BeginsAsWrittenFile(start));
    EXPECT_TRUE(BeginsAsWrittenFile(start.substr(0, 5))) << "a file cut short while written";
    EXPECT_TRUE(BeginsAsWrittenFile(""));
    EXPECT_FALSE(BeginsAsWrittenFile("\xCA\xD4\xD1\xE9x"));
    EXPECT_FALSE(BeginsAsWrittenFile(start + "H")) << "more bytes than are looked at";
    EXPECT_TRUE(BeginsAsWrittenFile("%PDF-1.4\n%\xE2\xE3\xCF"));
    EXPECT_TRUE(BeginsAsWrittenFile("%PD")) << "a report cut short while written";
    EXPECT_FALSE(BeginsAsWrittenFile("%PS-Adobe"));
}

}  // namespace
}  // namespace emission
