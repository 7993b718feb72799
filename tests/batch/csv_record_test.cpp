/*
 * Checks the CSV line that AppendCsvRecord adds for one file, and the heading CsvHeading gives for
 * the same columns. Expected lines are compared as whole strings, so a change in column order,
 * quoting or the number of commas fails here. The two trailing flags must be the same in both
 * calls, or the heading and the lines would no longer agree.
 */
#include "batch/csv_record.h"

#include <gtest/gtest.h>

namespace emission::batch {
namespace {

TEST(CsvRecord, QuotesExactlyTheFieldsThatNeedIt) {
    // A comma, a double quote, CR, LF, or a space at either end calls for quotes; an inner space,
    // a tab or non-ASCII text does not. Quotes within a field are doubled, so a lone one becomes
    // four: two for itself and two around it.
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
        // The default record has status ok and nine empty columns after it: four values, four
        // verdicts and the message.
        EXPECT_EQ(out, std::string(c.written) + ",ok,,,,,,,,,\n") << c.field;
    }
}

TEST(CsvRecord, WritesValuesVerdictsAndMessageInTheHeadingsOrder) {
    FileRecord record;
    record.status = FileStatus::ExportFailed;
    record.values = {"1,2345", "0.5000", "-7.0001", ""};
    // An absent verdict leaves its column empty even where a value exists: HC has 0.5000 but no
    // verdict, while false gives "passes" and true "exceeds".
    record.exceeds = {false, std::nullopt, true, std::nullopt};
    record.message = "Cannot create file \"/x/a.result.txt\". Permission denied";
    std::string out;
    AppendCsvRecord(out, "a.txt", record);
    EXPECT_EQ(CsvHeading(), "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,message\n");
    EXPECT_EQ(out,
              "a.txt,export failed,\"1,2345\",0.5000,-7.0001,,passes,,exceeds,,"
              "\"Cannot create file \"\"/x/a.result.txt\"\". Permission denied\"\n");
}

FileJudgement SomeJudgement() {
    FileJudgement judgement;
    judgement.limitsKey = "eu-nonroad-ii";
    judgement.band = "18≤P<37 kW（额定功率 30 kW，由试验人员输入）";
    // These figures do not reach the CSV line, which names the limits by their key only.
    judgement.limits = {"5.5", "1.5", "8.0", "0.8"};
    judgement.valid = false;
    judgement.summary = "无效：工况 3、5 的 fa 超出 0.96–1.06";
    return judgement;
}

// The limits and the validity follow the message, the report's name stays last; a failed file
// has them empty.
TEST(CsvRecord, LimitsAndValidityColumnsOnlyWhenAsked) {
    EXPECT_EQ(CsvHeading({false, true}), "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,"
                                         "message,limits,band,valid,validity\n");
    EXPECT_EQ(CsvHeading({true, true}), "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,"
                                        "message,limits,band,valid,validity,report\n");
    FileRecord record;
    record.values = {"1.0000", "0.5000", "9.0000", ""};
    record.exceeds = {false, false, true, std::nullopt};
    record.judgement = std::make_unique<FileJudgement>(SomeJudgement());
    record.reportName = "a.report.pdf";
    std::string out;
    AppendCsvRecord(out, "a.txt", record, {true, true});
    EXPECT_EQ(out, "a.txt,ok,1.0000,0.5000,9.0000,,passes,passes,exceeds,,,eu-nonroad-ii,"
                   "18≤P<37 kW（额定功率 30 kW，由试验人员输入）,no,无效：工况 3、5 的 fa 超出 0.96–1.06,a.report.pdf\n");
    out.clear();
    // The judgement and the report name are still set in the record; without the flags their
    // columns are left out altogether, not written empty.
    AppendCsvRecord(out, "a.txt", record);
    EXPECT_EQ(out, "a.txt,ok,1.0000,0.5000,9.0000,,passes,passes,exceeds,,\n");

    out.clear();
    AppendCsvRecord(out, "b.txt", FailedRecord(FileStatus::ComputeFailed, "x"), {false, true});
    // After the message "x" come four commas for limits, band, valid and validity; the report
    // column is absent because its flag is false.
    EXPECT_EQ(out, "b.txt,compute failed,,,,,,,,,x,,,,\n");
}

}  // namespace
}  // namespace emission::batch
