#include "exchange/text_line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace emission {
namespace {

using namespace std::string_literals;

std::vector<std::string> AllLines(const std::string& text) {
    std::istringstream in(text);
    TextLineReader reader(in);
    std::vector<std::string> lines;
    while (auto line = reader.next())
        lines.push_back(*line);
    return lines;
}

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, CutsTheTextIntoLines) { EXPECT_EQ(AllLines(GetParam().text), GetParam().lines); }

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
        LineCase{"TabsAndHighBytesStayInTheLine", "\t\xD6\xD0 \t\x7F\r\n", {"\t\xD6\xD0 \t\x7F"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLineReader, ReadsNoFurtherThanTheLineAskedFor) {
    std::istringstream in("head\r\nunits\rmode\r\n" + std::string(1000, 'x'));
    TextLineReader reader(in);
    EXPECT_EQ(reader.next(), "head");
    EXPECT_TRUE(reader.skip());
    EXPECT_EQ(reader.next(), "mode");
    EXPECT_EQ(in.tellg(), 18);
}

TEST(TextLineReader, SkipPassesOverALineAndReportsTheEnd) {
    std::istringstream in("a\nb\nc");
    TextLineReader reader(in);
    EXPECT_TRUE(reader.skip());
    EXPECT_EQ(reader.next(), "b");
    EXPECT_TRUE(reader.skip());
    EXPECT_FALSE(reader.skip());
    EXPECT_EQ(reader.next(), std::nullopt);
}

}  // namespace
}  // namespace emission
