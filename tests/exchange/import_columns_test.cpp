#include "exchange/import_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/tab_fields.h"
#include "split_mix.h"

namespace emission {
namespace {

struct LookupCase {
    const char* name;
    std::string heading;
    // Columns of BH, AIRMASS, T_AIR_IN, P_AIR, PHI, CO, HC, NOX, P.
    ImportColumns columns;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class HeadingLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(HeadingLookup, FindsTheColumnOfEachName) {
    EXPECT_EQ(FindImportColumns(GetParam().heading), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(
    FindImportColumns, HeadingLookup,
    ::testing::Values(
        LookupCase{"AllNamesInTableOrder", "MODE\tBH\tAIRMASS\tT_AIR_IN\tP_AIR\tPHI\tCO\tHC\tNOX\tP\t",
                   {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        LookupCase{"AnyOrderAndOtherColumns", "P\tX\tNOX\tHC\tCO\tPHI\tP_AIR\tT_AIR_IN\tAIRMASS\tBH\t",
                   {9, 8, 7, 6, 5, 4, 3, 2, 0}},
        // "NOX" followed by a tab first occurs at the end of "K_NOX".
        LookupCase{"LongerHeadingEndingInTheNameToTheLeft", "MODE\tBH\tK_NOX\tNOX\tCO\tHC\t",
                   {1, 0, 0, 0, 0, 4, 5, 2, 0}},
        LookupCase{"NameTwiceTakesTheLeftmost", "CO\tBH\tCO\t", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        LookupCase{"LastHeadingNotClosedByATab", "MODE\tBH\tP", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        LookupCase{"CaseSensitive", "MODE\tNOx\tbh\tNOX\t", {0, 0, 0, 0, 0, 0, 0, 3, 0}},
        LookupCase{"NameMustBeFollowedAtOnceByATab", "BH \tP_AIRX\tPHI%\t", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A two-byte heading counts as one column: only tabs are counted.
        LookupCase{"ChineseHeadingCell", "\xB9\xA4\xBF\xF6\tP\tBH\t", {2, 0, 0, 0, 0, 0, 0, 0, 1}},
        LookupCase{"EmptyHeadingLine", "", {0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    std::string line;
    int index;
    std::string field;
};

TEST(TabFieldPicker, GivesOnlyFieldsThatATabCloses) {
    const FieldCase cases[] = {
        {"a\tb\tc\t", 0, "a"},
        {"a\tb\tc\t", 2, "c"},
        {"a\tb\tc", 2, ""},         // the text after the last tab is no field
        {"a\tb\tc\t", 3, ""},       // too few fields
        {"a\t\tc\t", 1, ""},        // an empty field
        {" 1.5 \t", 0, " 1.5 "},    // blanks stay
        {"", 0, ""},
        {"abc", 0, ""},
        {"\xD6\xD0\t\xCE\xC4\t", 1, "\xCE\xC4"},
    };
    for (const auto& c : cases) {
        std::string_view field = "not written";
        TabFieldPicker(std::span(&c.index, 1)).pick(c.line, std::span(&field, 1));
        EXPECT_EQ(field, c.field) << "line \"" << c.line << "\", field " << c.index;
    }
}

TEST(TabFieldPicker, TakesIndexesInAnyOrderAndRepeated) {
    const int indexes[] = {3, 0, 5, 3, 1, 9};
    std::string_view fields[6];
    TabFieldPicker(indexes).pick("f0\tf1\tf2\tf3\tf4\tf5\tf6", fields);
    const std::string_view expected[] = {"f3", "f0", "f5", "f3", "f1", ""};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(fields[k], expected[k]) << "index " << indexes[k];
}

// One picker serves every line: a shorter line after a longer one leaves no field of the first.
TEST(TabFieldPicker, KeepsNothingFromThePreviousLine) {
    const int indexes[] = {2, 0};
    const TabFieldPicker picker(indexes);
    std::string_view fields[2];
    picker.pick("a\tb\tc\t", fields);
    EXPECT_EQ(fields[0], "c");
    EXPECT_EQ(fields[1], "a");
    picker.pick("x\ty", fields);
    EXPECT_EQ(fields[0], "");
    EXPECT_EQ(fields[1], "x");
}

TEST(TabFieldPicker, ReturnsWhereTheLineStopsAndTakesNoFieldBeyond) {
    using namespace std::string_literals;
    struct StopCase {
        std::string bytes;
        int index;
        std::string field;
        std::size_t stop;
    };
    const StopCase cases[] = {
        {"a\tb\t\r\nc\t", 1, "b", 4},
        {"a\tb\r\nc\t", 1, "", 3},         // "b" is cut by the break, not closed by a tab
        {"a\tb\nc\td\t", 2, "", 3},        // the next line's fields are not this line's
        {"a\tb\0c\t"s, 1, "", 3},
        {"\r\n", 0, "", 0},
        {"a\tb\t", 1, "b", 4},               // no stop: the size
        {"field one\tfield two\tx\r", 1, "field two", 21},
    };
    for (const auto& c : cases) {
        std::string_view field = "not written";
        EXPECT_EQ(TabFieldPicker(std::span(&c.index, 1)).pick(c.bytes, std::span(&field, 1)), c.stop)
            << "line \"" << c.bytes << "\"";
        EXPECT_EQ(field, c.field) << "line \"" << c.bytes << "\", field " << c.index;
    }
}

// The fields of a line by the plainest reading: the line stops at its first CR, LF or NUL, and each
// tab before that closes one field.
struct PlainLine {
    std::vector<std::string_view> closed;
    std::size_t stop;
};

PlainLine SplitPlainly(std::string_view bytes) {
    PlainLine line{{}, std::min(bytes.find_first_of(std::string_view("\r\n\0", 3)), bytes.size())};
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.stop; ++at) {
        if (bytes[at] == '\t') {
            line.closed.push_back(bytes.substr(start, at - start));
            start = at + 1;
        }
    }
    return line;
}

// Random lines of bytes that end fields and lines, other control characters (some in the same
// eight bytes as a stop), bytes whose low seven bits are those of a stop, double-byte characters
// and letters, so that every stop falls at every place of the eight bytes looked at together.
TEST(TabFieldPicker, AgreesWithThePlainestReadingOnRandomLines) {
    const std::string_view alphabet("\t\r\n\0\x01\x0B\x0C\x0E\x0F\x80\x89\x8A\x8D\x8E\xFF\xD6\xD0\x40 a1.", 23);
    SplitMix64 random(20261218);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const std::size_t length = random.Next() % 48;
        for (std::size_t k = 0; k < length; ++k)
            bytes += random.Next() % 3 == 0 ? alphabet[random.Next() % alphabet.size()] : 'x';
        int indexes[TabFieldPicker::kMaxIndexes];
        const std::size_t count = random.Next() % (TabFieldPicker::kMaxIndexes + 1);
        for (std::size_t k = 0; k < count; ++k)
            indexes[k] = static_cast<int>(random.Next() % 14) - 1;  // -1 for no field
        std::string_view fields[TabFieldPicker::kMaxIndexes];
        std::fill(std::begin(fields), std::end(fields), "not written");
        const std::size_t stop =
            TabFieldPicker(std::span(indexes, count)).pick(bytes, std::span(fields, count));

        const PlainLine plain = SplitPlainly(bytes);
        ASSERT_EQ(stop, plain.stop) << "round " << round;
        for (std::size_t k = 0; k < count; ++k) {
            const auto index = static_cast<std::size_t>(indexes[k]);
            const std::string_view expected = indexes[k] >= 0 && index < plain.closed.size() ? plain.closed[index] : "";
            ASSERT_EQ(fields[k], expected) << "round " << round << ", index " << indexes[k];
            if (!expected.empty()) {  // a view into the line, not a copy
                ASSERT_EQ(fields[k].data(), expected.data()) << "round " << round;
            }
        }
    }
}

TEST(TabFieldPicker, TakesAtMostItsNumberOfIndexes) {
    const std::vector<int> indexes(TabFieldPicker::kMaxIndexes + 1, 0);
    EXPECT_NO_THROW(TabFieldPicker(std::span(indexes).first(TabFieldPicker::kMaxIndexes)));
    EXPECT_THROW(TabFieldPicker{indexes}, std::length_error);
}

}  // namespace
}  // namespace emission
