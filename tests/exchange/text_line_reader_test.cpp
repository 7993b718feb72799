/*
 * Checks how TextLineReader cuts a text into lines at CR, LF and CR LF, and how far it reads in
 * its source. The same table of cases runs through a string stream and through PieceBuffer, whose
 * piece sizes move the edges of the buffered text across the breaks. Further tests cover
 * appending, skipping, and the exact number of bytes taken.
 */
#include "exchange/text_line_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "piece_buffer.h"

namespace emission {
namespace {

using namespace std::string_literals;

using testing::PieceBuffer;

// Size 0 serves bytes without a buffer, size 1 puts an edge between every CR and its LF, and 4096
// shows most of the texts whole.
constexpr std::size_t kPieceSizes[] = {0, 1, 2, 3, 7, 4096};

// The next line on its own, or nothing once the text has ended.
std::optional<std::string> NextLine(TextLineReader& reader) {
    // appendNext adds to what the string holds, so each line needs a fresh one.
    std::string line;
    if (!reader.appendNext(line))
        return std::nullopt;
    return line;
}

std::vector<std::string> AllLines(TextLineReader reader) {
    std::vector<std::string> lines;
    while (auto line = NextLine(reader))
        lines.push_back(*line);
    return lines;
}

// The stream is a named local so that it outlives the reader working on it.
std::vector<std::string> AllLines(const std::string& text) {
    std::istringstream in(text);
    return AllLines(TextLineReader(in));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// Without this, googletest would print the whole parameter, long lines and raw bytes included, in
// its messages.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, CutsTheTextIntoLines) { EXPECT_EQ(AllLines(GetParam().text), GetParam().lines); }

TEST_P(LineRules, CutsTheSameLinesWhereverTheBufferedTextEnds) {
    for (const std::size_t pieceSize : kPieceSizes) {
        PieceBuffer buffer(GetParam().text, pieceSize);
        EXPECT_EQ(AllLines(TextLineReader(&buffer)), GetParam().lines) << "pieces of " << pieceSize;
    }
}

// A CR takes a directly following LF with it, and any other break stands alone: in "a\r\r\nb" the
// first CR ends "a" and the CR LF ends an empty line. Texts with a NUL carry the s suffix, since a
// plain literal would be cut there.
INSTANTIATE_TEST_SUITE_P(
    TextLineReader, LineRules,
    ::testing::Values(
        LineCase{"EmptyTextHasNoLine", "", {}},
        LineCase{"LastLineWithoutBreak", "a\r\nb", {"a", "b"}},
        LineCase{"FinalBreakAddsNoLine", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"LoneBreakIsOneEmptyLine", "\r\n", {""}},
        LineCase{"CrLfCrAndLfMixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        LineCase{"TwoBreaksGiveAnEmptyLine", "a\r\n\r\nb", {"a", "", "b"}},
        LineCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        LineCase{"LfCrAtTheEndLeavesOneEmptyLine", "a\n\r", {"a", ""}},
        LineCase{"CrCrLfIsTwoBreaks", "a\r\r\nb", {"a", "", "b"}},
        LineCase{"NulEndsTheText", "a\r\nb\0c\r\nd"s, {"a", "b"}},
        LineCase{"NulRightAfterABreakAddsNoLine", "a\r\n\0b"s, {"a"}},
        LineCase{"NulFirstLeavesNoLine", "\0a\r\n"s, {}},
        LineCase{"TabsAndHighBytesStayInTheLine", "\t\xD6\xD0 \t\x7F\r\n", {"\t\xD6\xD0 \t\x7F"}},
        LineCase{"LongLinesWithEveryBreak",
                 std::string(4095, 'a') + "\r\n" + std::string(4096, 'b') + "\r" + std::string(4097, 'c') + "\n" +
                     std::string(10000, 'd') + "\n\r" + std::string(70000, 'e'),
                 {std::string(4095, 'a'), std::string(4096, 'b'), std::string(4097, 'c'), std::string(10000, 'd'),
                  "", std::string(70000, 'e')}},
        LineCase{"LongLineCutByNul", std::string(5000, 'a') + "\0b"s, {std::string(5000, 'a')}},
        LineCase{"BlankLinesOfOnlyBreaks", "\r\r\n\n\n\r\r", {"", "", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLineReader, ReadsNoFurtherThanTheLineAskedFor) {
    std::istringstream in("head\r\nunits\rmode\r\n" + std::string(1000, 'x'));
    TextLineReader reader(in);
    EXPECT_EQ(NextLine(reader), "head");
    EXPECT_TRUE(reader.skip());
    EXPECT_EQ(NextLine(reader), "mode");
    // Three lines of six bytes each, breaks included, make 18. The lone CR after "units" is the
    // delicate one: the reader must look at the next byte to rule out an LF, yet leave the "m" in
    // place.
    EXPECT_EQ(in.tellg(), 18);
}

TEST(TextLineReader, TakesNoByteBeyondTheBreakOfTheLineAskedFor) {
    const std::string text = "head\r\nunits\rmode\r\n" + std::string(1000, 'x');
    for (const std::size_t pieceSize : kPieceSizes) {
        PieceBuffer buffer(text, pieceSize);
        TextLineReader reader(&buffer);
        EXPECT_EQ(NextLine(reader), "head");
        EXPECT_TRUE(reader.skip());
        EXPECT_EQ(NextLine(reader), "mode");
        // With pieces of 4096 the buffer shows all 1018 bytes at once, and consumed() subtracts
        // the 1000 still unread.
        EXPECT_EQ(buffer.consumed(), 18u) << "pieces of " << pieceSize;
    }
}

TEST(TextLineReader, AppendNextAddsTheLineOrLeavesTheTextAsItWas) {
    std::istringstream in("b\r\n\r\nc\r\n");
    TextLineReader reader(in);
    std::string text = "a";
    EXPECT_TRUE(reader.appendNext(text));
    // The empty line adds nothing yet returns true, so only the return value tells the end of the
    // text.
    EXPECT_TRUE(reader.appendNext(text));
    EXPECT_TRUE(reader.appendNext(text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(reader.appendNext(text));
    EXPECT_EQ(text, "abc");
}

TEST(TextLineReader, SkipPassesOverALineAndReportsTheEnd) {
    std::istringstream in("a\nb\nc");
    TextLineReader reader(in);
    EXPECT_TRUE(reader.skip());
    EXPECT_EQ(NextLine(reader), "b");
    // The last line has no break but still counts as a line; only the skip after it reports the
    // end.
    EXPECT_TRUE(reader.skip());
    EXPECT_FALSE(reader.skip());
    EXPECT_EQ(NextLine(reader), std::nullopt);
}

}  // namespace
}  // namespace emission
