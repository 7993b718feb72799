/*
 * Checks the JSON object that AppendJsonRecord writes as one line per file. A judged record is
 * compared as exact text, which also fixes the order of the keys and the form of the numbers,
 * while the shorter cases are parsed and only asked which keys they hold. Optional parts come in
 * two states: absent when not asked for, null when asked for but without a value.
 */
#include "batch/json_record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace emission::batch {
namespace {

FileRecord JudgedRecord() {
    FileRecord record;
    // Results stay strings in the output, so "1.0000" keeps its zeros; the empty PM becomes null.
    record.values = {"1.0000", "0.5000", "9.0000", ""};
    record.exceeds = {false, false, std::nullopt, std::nullopt};
    FileJudgement judgement;
    judgement.limitsKey = "euro-i";
    judgement.band = "P>85 kW（额定功率 90 kW，由试验人员输入）";
    judgement.limits = {"4.5", "1.1", "8.0", ""};
    judgement.valid = false;
    judgement.summary = "无效：工况 2 的 fa 超出 0.96–1.06";
    // One entry per mode in these lists. A missing number is written as null in its place, so the
    // second bsfc value stays second.
    judgement.fa = {1.0, 1.07};
    judgement.lambda = {2.07, std::nullopt};
    judgement.bsfc = {std::nullopt, 200.5};
    judgement.factorSum = 1.0;
    judgement.messages = {"工况 2 的 fa 超出 0.96–1.06", "工况 1：燃油流量为零"};
    record.judgement = std::make_unique<FileJudgement>(judgement);
    return record;
}

TEST(JsonRecord, LimitsAndValidityAfterTheMessageOnlyWhenAsked) {
    std::string out;
    // Reports are asked for but the record has no report name, hence the closing "report":null.
    AppendJsonRecord(out, "a.txt", JudgedRecord(), {true, true});
    EXPECT_EQ(out,
              "{\"file\":\"a.txt\",\"status\":\"ok\",\"CO\":\"1.0000\",\"HC\":\"0.5000\",\"NOx\":\"9.0000\",\"PM\":null,"
              "\"verdicts\":{\"CO\":\"passes\",\"HC\":\"passes\",\"NOx\":null,\"PM\":null},\"message\":null,"
              "\"limits\":{\"key\":\"euro-i\",\"band\":\"P>85 kW（额定功率 90 kW，由试验人员输入）\",\"CO\":\"4.5\","
              "\"HC\":\"1.1\",\"NOx\":\"8.0\",\"PM\":null},"
              "\"validity\":{\"valid\":false,\"fa\":[1.0,1.07],\"lambda\":[2.07,null],\"bsfc\":[null,200.5],"
              "\"factor_sum\":1.0,\"messages\":[\"工况 2 的 fa 超出 0.96–1.06\",\"工况 1：燃油流量为零\"]},"
              "\"report\":null}\n");

    out.clear();
    AppendJsonRecord(out, "a.txt", JudgedRecord());
    EXPECT_EQ(nlohmann::json::parse(out).contains("limits"), false);
    EXPECT_EQ(nlohmann::json::parse(out).contains("validity"), false);

    out.clear();
    // A failed record has no judgement, yet both keys stay, so a reader finds the same keys in
    // every line of a run.
    AppendJsonRecord(out, "b.txt", FailedRecord(FileStatus::ImportFailed, "x"), {false, true});
    const nlohmann::json failed = nlohmann::json::parse(out);
    EXPECT_TRUE(failed.at("limits").is_null());
    EXPECT_TRUE(failed.at("validity").is_null());
    EXPECT_FALSE(failed.contains("report"));
}

}  // namespace
}  // namespace emission::batch
