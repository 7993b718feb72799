#include "exchange/import_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/tab_fields.h"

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

}  // namespace
}  // namespace emission
