#include "exchange/import_file.h"

#include <gtest/gtest.h>

#include <array>
#include <istream>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "sheets/cycle_table.h"
#include "piece_buffer.h"
#include "sheets/startup_contents.h"
#include "test_files.h"

namespace emission {
namespace {

using testing::DataFile;

// A workbook at start-up switched to the given cycle, with every cell of rows 1 to 9 in all
// thirteen columns holding a text that no import can produce, so any write shows.
Workbook BookWithOldData(const CycleDefinition& cycle) {
    Workbook book;
    FillStartupContents(book);
    book.state.ModeCount = cycle.modeCount;
    book.testData.setColCount(cycle.modeCount + 1);
    book.results.setColCount(cycle.modeCount + 1);
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= kMaxModeCount; ++col)
            book.testData.setText(col, row, "old\t" + std::to_string(col) + "," + std::to_string(row));
    return book;
}

void ExpectSameDataSheet(const Workbook& actual, const Workbook& expected) {
    for (int row = 0; row < kDataSheetRows; ++row)
        for (int col = 0; col <= kMaxModeCount + 1; ++col)
            EXPECT_EQ(actual.testData.text(col, row), expected.testData.text(col, row))
                << "column " << col << ", row " << row;
}

// Rows 1 to 9 of one mode column.
using ModeCells = std::array<std::string, 9>;

void ExpectMode(const Workbook& book, int mode, const ModeCells& cells) {
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(book.testData.text(mode, row), cells[row - 1]) << "mode " << mode << ", row " << row;
}

// The thirteen modes of the lab file, rows 1 to 9 (fuel, air, temperature, pressure, humidity,
// CO, HC, NOx, power).
const ModeCells kLabModes[13] = {
    {"1.02", "98.5", "24.6", "1003.2", "48.5", "412", "186", "120", "0"},
    {"4.85", "210.4", "25.1", "1003.1", "48.2", "265", "92", "455", "18.6"},
    {"9.71", "268.9", "25.3", "1003.1", "47.9", "198", "71", "712", "46.4"},
    {"17.3", "331.7", "25.6", "1003.0", "47.5", "154", "58", "936", "92.8"},
    {"25.2", "396.2", "25.9", "1002.9", "47.1", "172", "49", "1104", "139.1"},
    {"33.6", "455.8", "26.2", "1002.9", "46.8", "389", "44", "1186", "185.5"},
    {"1.05", "99.1", "26.4", "1002.8", "46.6", "405", "181", "118", "0"},
    {"45.8", "702.3", "26.9", "1002.7", "46.1", "296", "38", "1032", "243.0"},
    {"35.1", "611.5", "27.1", "1002.7", "45.9", "178", "41", "975", "182.3"},
    {"24.4", "523.0", "27.3", "1002.6", "45.6", "141", "47", "842", "121.5"},
    {"12.9", "421.6", "27.4", "1002.6", "45.4", "163", "63", "561", "60.8"},
    {"6.95", "366.2", "27.5", "1002.5", "45.2", "247", "88", "318", "24.3"},
    {"1.04", "98.8", "27.6", "1002.5", "45.1", "398", "179", "121", "0"},
};

// The lab file: a Chinese first heading, the power column before the fuel column, a remark
// column, units on line 2 and an average line after the last mode.
class LabFile : public ::testing::TestWithParam<const char*> {};

TEST_P(LabFile, FillsRowsOneToNineOfEveryModeByHeading) {
    Workbook book = BookWithOldData(Cycle13());
    ImportTestData(book, DataFile(GetParam()));
    for (int mode = 1; mode <= 13; ++mode)
        ExpectMode(book, mode, kLabModes[mode - 1]);
    Workbook untouched = BookWithOldData(Cycle13());
    for (int row = 1; row <= 9; ++row)
        for (int mode = 1; mode <= 13; ++mode)
            untouched.testData.setText(mode, row, book.testData.text(mode, row));
    ExpectSameDataSheet(book, untouched);  // headings, labels and weighting factors kept
}

INSTANTIATE_TEST_SUITE_P(LineEnds, LabFile,
                         ::testing::Values("import_13_crlf.txt", "import_13_cr.txt", "import_13_lf.txt"));

TEST(ImportTestData, FiveModeCycleReadsFiveModesAndLeavesHiddenColumns) {
    Workbook book = BookWithOldData(Cycle5());
    Workbook before = book;
    ImportTestData(book, DataFile("import_13_crlf.txt"));
    for (int mode = 1; mode <= 5; ++mode)
        ExpectMode(book, mode, kLabModes[mode - 1]);
    for (int row = 1; row <= 9; ++row)
        for (int col = 6; col <= 13; ++col)
            EXPECT_EQ(book.testData.text(col, row), before.testData.text(col, row));
}

TEST(ImportTestData, HeadingLookupFromTheFile) {
    // Headings MODE, BH, K_NOX, NOX, CO, HC, phi and a last "P" not closed by a tab: NOX takes the
    // K_NOX column; AIRMASS, T_AIR_IN, P_AIR, PHI (case) and P take column 0.
    Workbook book = BookWithOldData(Cycle5());
    ImportTestData(book, DataFile("import_lookup.txt"));
    for (int mode = 1; mode <= 5; ++mode) {
        const std::string d = std::to_string(mode);
        ExpectMode(book, mode, {"bh" + d, "m" + d, "m" + d, "m" + d, "m" + d, "co" + d, "hc" + d, "kn" + d, "m" + d});
    }
}

TEST(ImportTestData, FieldsAreCopiedUnchangedAndMissingFieldsEmptyTheirCells) {
    Workbook book = BookWithOldData(Cycle5());
    ImportTestData(book, DataFile("import_fields.txt"));
    ExpectMode(book, 1, {" 20.5 ", " 600", "25 ", "1000", "50", "-", "1 00", "800", " 99.5 "});
    ExpectMode(book, 2, {"20", "600", "25", "", "", "", "", "", ""});      // too few fields
    ExpectMode(book, 3, {"", "", "", "", "", "", "", "", ""});             // empty mode line
    ExpectMode(book, 4, {"20", "600", "25", "1000", "50", "300", "100", "800", ""});  // last not closed
    ExpectMode(book, 5, {"\xD6\xD0", "600", "25", "1000", "50", "300", "100", "800", "100"});
}

TEST(ImportTestData, LfCrIsTwoLineBreaks) {
    // Every line ends in LF CR, so an empty line follows each: line 2 is empty, the data lines are
    // lines 3, 5 and 7, and the empty lines 4 and 6 empty modes 2 and 4.
    Workbook book = BookWithOldData(Cycle5());
    ImportTestData(book, DataFile("import_lf_cr.txt"));
    ExpectMode(book, 1, {"21", "601", "25", "1000", "50", "300", "100", "800", "100"});
    ExpectMode(book, 2, {"", "", "", "", "", "", "", "", ""});
    ExpectMode(book, 3, {"22", "602", "25", "1000", "50", "300", "100", "800", "100"});
    ExpectMode(book, 4, {"", "", "", "", "", "", "", "", ""});
    ExpectMode(book, 5, {"23", "603", "25", "1000", "50", "300", "100", "800", "100"});
}

TEST(ImportTestData, NulEndsTheText) {
    // The NUL stands in the line of mode 5, after "5\t25\t6"; lines for modes 6 to 8 follow it.
    Workbook fiveModes = BookWithOldData(Cycle5());
    ImportTestData(fiveModes, DataFile("import_nul.txt"));
    ExpectMode(fiveModes, 4, {"24", "604", "25", "1000", "50", "300", "100", "800", "100"});
    ExpectMode(fiveModes, 5, {"25", "", "", "", "", "", "", "", ""});

    Workbook eightModes = BookWithOldData(Cycle8());
    const Workbook before = eightModes;
    EXPECT_THROW(ImportTestData(eightModes, DataFile("import_nul.txt")), ImportFailure);
    ExpectSameDataSheet(eightModes, before);
}

struct FailureCase {
    const char* name;
    std::filesystem::path file;
    const char* cause;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailedImport : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedImport, ChangesNothing) {
    Workbook book = BookWithOldData(Cycle13());
    const Workbook before = book;
    try {
        ImportTestData(book, GetParam().file);
        ADD_FAILURE() << "the import did not fail";
    } catch (const ImportFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find(GetParam().cause), std::string::npos) << failure.what();
    }
    ExpectSameDataSheet(book, before);
}

// Windows refuses to open a folder as a file; POSIX systems open it and see that it is no file.
#ifdef _WIN32
constexpr const char* kFolderFailure = "cannot be opened";
#else
constexpr const char* kFolderFailure = "not a regular file";
#endif

INSTANTIATE_TEST_SUITE_P(
    ImportTestData, FailedImport,
    ::testing::Values(FailureCase{"MissingFile", DataFile("no_such_file.txt"), "cannot be opened"},
                      FailureCase{"Folder", DataFile(""), kFolderFailure},
                      FailureCase{"EmptyFile", DataFile("import_empty.txt"), "no line"},
                      FailureCase{"TwoLines", DataFile("import_two_lines.txt"), "no line 3"},
                      // 14 lines for 13 modes: the first 12 modes are there, the 13th is not.
                      FailureCase{"OneModeLineShort", DataFile("import_13_short.txt"), "no line 15"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A named pipe without a writer would block a plain open until something writes to it; a
// character device and a socket are no files either. Each is refused at once.
class SpecialFileImport : public testing::TemporaryFolder {
protected:
    void ExpectRefused(const std::filesystem::path& file) {
        Workbook book = BookWithOldData(Cycle13());
        const Workbook before = book;
        try {
            ImportTestData(book, file);
            ADD_FAILURE() << "the import of " << file << " did not fail";
        } catch (const ImportFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find("cannot be opened"), std::string::npos) << failure.what();
        }
        ExpectSameDataSheet(book, before);
    }
};

TEST_F(SpecialFileImport, NamedPipeDeviceAndSocketAreRefusedWithoutWaiting) {
    const auto pipe = folder() / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ExpectRefused(pipe);

    ExpectRefused("/dev/zero");

    const auto socketFile = folder() / "socket.txt";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketFile.string().size(), sizeof address.sun_path);
    socketFile.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ExpectRefused(socketFile);
    ::close(listening);
}
#endif  // _WIN32

TEST(ImportTestData, ReadsOnlyTheLinesItNeeds) {
    std::string wanted = "MODE\tBH\t\r\nunits\r\n";
    for (int mode = 1; mode <= 5; ++mode)
        wanted += std::to_string(mode) + "\t2" + std::to_string(mode) + "\t\r\n";
    std::istringstream text(wanted + std::string(100000, '\t') + "\r\nlater\r\n");
    Workbook book = BookWithOldData(Cycle5());
    ImportTestData(book, text);
    EXPECT_EQ(book.testData.text(5, 1), "25");
    EXPECT_EQ(text.tellg(), static_cast<std::streamoff>(wanted.size()));
}

// What one import gave: the failure's text, or the cells of rows 1 to 9 of every mode, and the
// bytes it took from the stream.
struct ImportOutcome {
    std::string failure;
    std::vector<std::string> cells;
    std::size_t taken = 0;
};

ImportOutcome ImportThrough(std::istream& in, const CycleDefinition& cycle) {
    Workbook book = BookWithOldData(cycle);
    ImportOutcome outcome;
    try {
        ImportTestData(book, in);
    } catch (const ImportFailure& failure) {
        outcome.failure = failure.what();
        return outcome;
    }
    for (int mode = 1; mode <= cycle.modeCount; ++mode)
        for (int row = 1; row <= 9; ++row)
            outcome.cells.push_back(book.testData.text(mode, row));
    return outcome;
}

// The import cuts the lines in the bytes that the stream buffer shows where they hold every line
// it needs, and otherwise reads them through the line reader: wherever the shown bytes end, it
// gives what the line reader alone gives a byte at a time, and takes as many bytes.
TEST(ImportTestData, SameOutcomeWhereverTheShownBytesEnd) {
    using namespace std::string_literals;
    std::vector<std::string> texts;
    for (const char* file : {"import_13_crlf.txt", "import_13_cr.txt", "import_13_lf.txt", "import_fields.txt",
                             "import_lf_cr.txt", "import_nul.txt", "import_lookup.txt", "import_13_short.txt",
                             "import_two_lines.txt", "import_empty.txt"})
        texts.push_back(testing::ReadBytes(DataFile(file)));
    std::string modes;
    for (int mode = 1; mode <= 13; ++mode)
        modes += std::to_string(mode) + "\t1" + std::to_string(mode) + "\t\xD6\x89\t\r\n";
    const std::string heading = "MODE\tBH\tCO\tP\t\r\n";
    texts.push_back(heading + "units\r\n" + modes.substr(0, modes.size() - 2));        // no last break
    texts.push_back(heading + "units\r\n" + modes.substr(0, modes.size() - 1));        // a CR last
    texts.push_back(heading + "units\n" + modes + "\0\r\n"s);                           // a NUL after it all
    texts.push_back(heading + std::string(70000, '\t') + "\n" + modes);                // a long line 2
    texts.push_back(heading + "units\r\n" + std::string(70000, 'x') + "\t2\t\r\n" + modes);  // a long mode line
    for (const std::string& text : texts) {
        for (const CycleDefinition* cycle : {&Cycle5(), &Cycle8(), &Cycle13()}) {
            std::istringstream byByte(text);
            ImportOutcome expected = ImportThrough(byByte, *cycle);
            if (expected.failure.empty())
                expected.taken = static_cast<std::size_t>(byByte.tellg());
            for (const std::size_t pieceSize : {1, 2, 3, 7, 64, 4096, 65536, 1 << 20}) {
                testing::PieceBuffer buffer(text, pieceSize);
                std::istream in(&buffer);
                const ImportOutcome outcome = ImportThrough(in, *cycle);
                const std::string where = "text of " + std::to_string(text.size()) + " bytes, " +
                                          std::to_string(cycle->modeCount) + " modes, pieces of " +
                                          std::to_string(pieceSize);
                EXPECT_EQ(outcome.failure, expected.failure) << where;
                EXPECT_EQ(outcome.cells, expected.cells) << where;
                if (expected.failure.empty()) {
                    EXPECT_EQ(buffer.consumed(), expected.taken) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace emission
