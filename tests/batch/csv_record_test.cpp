#include "batch/csv_record.h"

#include <gtest/gtest.h>

namespace emission::batch {
namespace {

TEST(CsvRecord, QuotesExactlyTheFieldsThatNeedIt) {
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"", ""},
        {"a,b.txt", "\"a,b.txt\""},
        {"say \"hi\".txt", "\"say \"\"hi\"\".txt\""},
        {"\"", "\"\"\"\""},
        {"line\rbreak", "\"line\rbreak\""},
        {"line\nbreak", "\"line\nbreak\""},
        {" leading", "\" leading\""},
        {"trailing ", "\"trailing \""},
        {"in between", "in between"},
        {"tab\there! #1.txt", "tab\there! #1.txt"},
        {"数据.txt", "数据.txt"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendCsvRecord(out, c.field, FileRecord{});
        EXPECT_EQ(out, std::string(c.written) + ",ok,,,,,,,,,\n") << c.field;
    }
}

TEST(CsvRecord, WritesValuesVerdictsAndMessageInTheHeadingsOrder) {
    FileRecord record;
    record.status = FileStatus::ExportFailed;
    record.values = {"1,2345", "0.5000", "-7.0001", ""};
    record.exceeds = {false, std::nullopt, true, std::nullopt};
    record.message = "Cannot create file \"/x/a.result.txt\". Permission denied";
    std::string out;
    AppendCsvRecord(out, "a.txt", record);
    EXPECT_EQ(CsvHeading(), "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,message\n");
    EXPECT_EQ(out,
              "a.txt,export failed,\"1,2345\",0.5000,-7.0001,,passes,,exceeds,,"
              "\"Cannot create file \"\"/x/a.result.txt\"\". Permission denied\"\n");
}

}  // namespace
}  // namespace emission::batch
