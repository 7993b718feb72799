/*
 * Checks how temporary files are named and how their contents are recognised. TemporaryFileName
 * builds a name from a process and a number, and TemporaryFileProcess takes the process back out
 * of it. BeginsAsWrittenFile judges the first bytes, where a cut-off start still counts, while
 * IsWholeWrittenFile accepts only complete contents.
 */
#include <gtest/gtest.h>

#include "exchange/temporary_file_name.h"

namespace emission {
namespace {

TEST(TemporaryFileName, NamesTheProcessAndTheNumber) {
    // The process is written in decimal and the number as eight lower-case hex digits padded with
    // zeros: 0xabc becomes 00000abc.
    EXPECT_EQ(TemporaryFileName(4711, 0xabcu), ".export-4711-00000abc.tmp");
    EXPECT_EQ(TemporaryFileName(4000000000ul, 0xffffffffu), ".export-4000000000-ffffffff.tmp");
}

// Three results are told apart: the process of a full name, -1 for a name that carries no process,
// and no value for a name of another shape.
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
    // Any shorter beginning of a known start is accepted, down to the empty text.
    EXPECT_TRUE(BeginsAsWrittenFile(""));
    EXPECT_FALSE(BeginsAsWrittenFile("\xCA\xD4\xD1\xE9x"));
    EXPECT_FALSE(BeginsAsWrittenFile(start + "H")) << "more bytes than are looked at";
    EXPECT_TRUE(BeginsAsWrittenFile("%PDF-1.4\n%\xE2\xE3\xCF"));
    EXPECT_TRUE(BeginsAsWrittenFile("%PD")) << "a report cut short while written";
    EXPECT_FALSE(BeginsAsWrittenFile("%PS-Adobe"));
    EXPECT_TRUE(BeginsAsWrittenFile("emission-bat")) << "a commit journal";
    EXPECT_TRUE(BeginsAsWrittenFile("emis")) << "a commit journal cut short";
    // This differs from the journal's start only in the last of its twelve bytes, so all twelve
    // have to be compared.
    EXPECT_FALSE(BeginsAsWrittenFile("emission-bag"));
}

TEST(TemporaryFileName, TakesAnotherEndingForAnotherKindOfFile) {
    EXPECT_EQ(TemporaryFileName(4711, 0xabcu, ".journal"), ".export-4711-00000abc.journal");
    EXPECT_EQ(TemporaryFileProcess(".export-4711-00000abc.journal", ".journal"), 4711);
    // Without a second argument the .tmp ending is expected, so a journal's name is not
    // recognised, and the reverse holds in the next check.
    EXPECT_FALSE(TemporaryFileProcess(".export-4711-00000abc.journal").has_value());
    EXPECT_FALSE(TemporaryFileProcess(".export-4711-00000abc.tmp", ".journal").has_value());
    EXPECT_FALSE(TemporaryFileProcess(".journal", ".journal").has_value());
}

// A copy that an interrupted rewrite leaves is only taken as the file's new text where it is whole.
TEST(TemporaryFileName, TellsAWholeWrittenFileFromOneCutShort) {
    const std::string title = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA\r\n";  // "试验数据："
    // The title and 35 further lines make 36. An export is whole only with that count: one line
    // fewer or one more is refused below.
    std::string exportText = title;
    for (int line = 1; line < 36; ++line)  // 11 data rows, the result title, 23 result rows
        exportText += "1\t2\t\r\n";
    // Each data line has six bytes, so cutting six drops exactly one line, and cutting one leaves
    // a CR without its LF. A report needs its %%EOF mark, with or without a line end. Saved test
    // data has no fixed count here but must end in a line break.
    const struct {
        std::string contents;
        bool whole;
    } cases[] = {
        {exportText, true},
        {exportText.substr(0, exportText.size() - 6), false},  // the last line missing
        {exportText.substr(0, exportText.size() - 1), false},  // cut before the line's end
        {exportText + "1\t\r\n", false},
        {"%PDF-1.4\n1 0 obj\n%%EOF\n", true},
        {"%PDF-1.4\n1 0 obj\n%%EOF", true},
        {"%PDF-1.4\n1 0 obj\n%%EOF\r\n", true},
        {"%PDF-1.4\n1 0 obj\n", false},
        {"%PDF-1.4\n1 0 obj\n%%EO", false},
        {"heading\r\nunits\r\n1\t2\r\n", true},  // saved test data
        {"heading\r\nunits\r\n1\t", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWholeWrittenFile(c.contents), c.whole) << c.contents;
}

}  // namespace
}  // namespace emission
