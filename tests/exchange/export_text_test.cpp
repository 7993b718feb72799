#include "exchange/export_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/export_file_name.h"
#include "exchange/line_file_writer.h"
#include "sheets/cycle_table.h"
#include "sheets/startup_contents.h"
#include "test_files.h"

namespace emission {
namespace {

using testing::DataFile;
using testing::ReadBytes;

TEST(ExportCellText, KeepsTheFirstEightBytes) {
    const struct {
        std::string cell;
        std::string written;
    } cases[] = {
        {"", ""},
        {"12345678", "12345678"},
        {"T_Air_\xA1\xE6", "T_Air_\xA1\xE6"},       // "T_Air_℃", eight bytes, whole
        {"P_Air_mbar", "P_Air_mb"},
        {"0.123456789", "0.123456"},                 // cut, not rounded
        {"NOx:6.5437", "NOx:6.54"},                  // the NOx cell of the result line
        {"1234567\xD6\xD0", "1234567\xD6"},          // a two-byte character cut in half
        {"\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0", "\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportCellText(c.cell), c.written) << c.cell;
}

// Both sheets filled in all thirteen columns and the hidden fourteenth, then the column counts,
// the mode count and row 10 set as the cycle switch leaves them. The texts vary in length so
// that many are cut; the hidden columns must not show in the file.
Workbook FilledBook(const CycleDefinition& cycle) {
    Workbook book;
    FillStartupContents(book);
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= kMaxModeCount + 1; ++col)
            book.testData.setText(col, row, std::to_string(row * col) + "." + std::string("123456789", row));
    book.testData.setText(1, 1, "1234567\xD6\xD0");  // "1234567中"
    book.testData.setText(2, 1, " 2.5 ");
    book.testData.setText(kMaxModeCount + 1, 10, "0.5");
    for (int row = 1; row <= 22; ++row)
        for (int col = 1; col <= kMaxModeCount + 1; ++col)
            book.results.setText(col, row,
                                     std::to_string(row) + "/" + std::to_string(col) + std::string(row % 6, '0') + "1");
    const char* resultLine[] = {"CO:1.2345", "HC:0.4567", "NOx:6.5432", "PM:0.1", "g/kW.h"};
    for (int col = 1; col <= 5; ++col)
        book.results.setText(col, 23, resultLine[col - 1]);

    book.state.ModeCount = cycle.modeCount;
    book.testData.setColCount(cycle.modeCount + 1);
    book.results.setColCount(cycle.modeCount + 1);
    book.testData.setText(0, 10, std::string(cycle.heading));
    for (int col = 1; col <= cycle.modeCount; ++col)
        book.testData.setText(col, 10, std::string(cycle.weightingFactors[col - 1]));
    return book;
}

struct CycleCase {
    const CycleDefinition& (*cycle)();
    const char* expectedFile;
};

void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.expectedFile; }

class ExportFile : public testing::TemporaryFolder, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ExportFile, MatchesTheExpectedBytes) {
    const Workbook book = FilledBook(GetParam().cycle());
    const auto lines = BuildExportLines(book);
    ASSERT_EQ(lines.size(), 36u);
    const auto file = folder() / "result.txt";
    WriteLinesFile(file, lines);
    EXPECT_EQ(ReadBytes(file), ReadBytes(DataFile(GetParam().expectedFile)));
}

INSTANTIATE_TEST_SUITE_P(Cycles, ExportFile,
                         ::testing::Values(CycleCase{Cycle13, "export_13.txt"}, CycleCase{Cycle8, "export_8.txt"},
                                           CycleCase{Cycle5, "export_5.txt"}),
                         [](const auto& info) { return std::to_string(info.param.cycle().modeCount) + "Modes"; });

// The text built straight into one string is the file's bytes, for every cycle.
TEST_P(ExportFile, TextIsTheFileToTheByte) {
    std::string text;
    BuildExportText(FilledBook(GetParam().cycle()), text);
    EXPECT_EQ(text, ReadBytes(DataFile(GetParam().expectedFile)));
}

// The export text by the plainest reading: each title, then each row's cells of every column,
// each cut to its first 8 bytes and followed by a tab, every line ended by CR LF.
std::string PlainExportText(const Workbook& book) {
    const auto rows = [](const Sheet& sheet, int first) {
        std::string text;
        for (int row = first; row < sheet.rowCount(); ++row) {
            for (int col = 0; col < sheet.colCount(); ++col)
                text += sheet.text(col, row).substr(0, 8) + "\t";
            text += "\r\n";
        }
        return text;
    };
    return "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA\r\n" + rows(book.testData, 0) +
           "\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xA3\xBA\r\n" + rows(book.results, 1);
}

// Every length of cell text from 0 to past the cut, and columns that the rows have never held
// (a sheet widened after its cells were written): the text and the joined lines are the plain
// reading's, to the byte.
TEST(ExportText, MatchesThePlainestReadingForEveryCellLength) {
    Workbook book;
    FillStartupContents(book);
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= 12; ++col)
            book.testData.setText(col, row, std::string("\xD6\xD0" "abcdefghij", static_cast<std::size_t>((row + col) % 12)));
    book.results.setText(3, 5, "\t\"quoted\"\r\n");
    Workbook widened = book;
    widened.testData.setColCount(kMaxModeCount + 5);
    widened.results.setColCount(kMaxModeCount + 3);
    for (const Workbook* filled : {&book, &widened}) {
        std::string text;
        BuildExportText(*filled, text);
        EXPECT_EQ(text, PlainExportText(*filled));
        EXPECT_EQ(JoinLines(BuildExportLines(*filled)), PlainExportText(*filled));
    }
}

// A text kept from a longer export gives way entirely to the new book's.
TEST(ExportText, ReusedTextHoldsOnlyTheNewBook) {
    std::string text(10000, 'x');
    BuildExportText(FilledBook(Cycle13()), text);
    BuildExportText(FilledBook(Cycle5()), text);
    EXPECT_EQ(text, ReadBytes(DataFile("export_5.txt")));
}

class ExportFilePathTest : public testing::TemporaryFolder {
protected:
    void SetUp() override {
        TemporaryFolder::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        TemporaryFolder::TearDown();
    }

private:
    std::filesystem::path previous_;
};

TEST_F(ExportFilePathTest, AppendsTxtAndPlacesABareNameInTheCurrentFolder) {
    const auto here = std::filesystem::current_path();
    EXPECT_EQ(ExportFilePath("result"), here / "result.txt");
    EXPECT_EQ(ExportFilePath("result.txt"), here / "result.txt.txt");
    EXPECT_EQ(ExportFilePath(""), here / ".txt");
    EXPECT_EQ(ExportFilePath(" result "), here / " result .txt");  // not trimmed
    EXPECT_EQ(ExportFilePath("out/result"), here / "out/result.txt");
#ifndef _WIN32  // a path from the root names no drive on Windows, so it is not absolute there
    EXPECT_EQ(ExportFilePath("/var/lab/result"), std::filesystem::path("/var/lab/result.txt"));
#endif
}

TEST_F(ExportFilePathTest, ErrorNamesTheFileWithItsFullPath) {
    const auto file = ExportFilePath("missing/result");
    try {
        WriteLinesFile(file, {"x"});
        FAIL() << "no error for a missing folder";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + (std::filesystem::current_path() / "missing" / "result.txt").string() + "\". No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

}  // namespace
}  // namespace emission
