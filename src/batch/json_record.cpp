/*
 * Builds the JSON line of one file's record and appends it to the caller's text. AppendJsonRecord
 * fills an object that keeps its keys in the order of insertion, so the order of the statements is
 * the order in the output. The helpers turn absent texts and numbers into null and build the
 * nested objects for limits and validity. Names with invalid UTF-8 are found beforehand by IsUtf8,
 * as the dump replaces their bad bytes.
 */
#include "batch/json_record.h"

#include <nlohmann/json.hpp>

#include "batch/hex_bytes.h"
#include "calc/limit_sets.h"

namespace emission::batch {

namespace {

nlohmann::json TextOrNull(std::string_view text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

// Whether the bytes are valid UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // Only the second byte has a range that depends on the first; later ones are always 0x80
        // to 0xBF.
        unsigned lowest = 0, highest = 0xBF;  // the allowed range of the second byte
        if (byte < 0x80) {
            ++i;
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            // 0xC0 and 0xC1 are left out, as they could only begin overlong forms of ASCII
            // characters.
            length = 2, lowest = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            // After 0xE0 a second byte below 0xA0 would be overlong, and after 0xED one above 0x9F
            // would be a surrogate: ED A0 80 would stand for U+D800 and is refused.
            length = 3, lowest = byte == 0xE0 ? 0xA0 : 0x80, highest = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            // F4 8F BF BF is U+10FFFF, the last character, hence the upper bound 0x8F after 0xF4;
            // after 0xF0 anything below 0x90 would be overlong.
            length = 4, lowest = byte == 0xF0 ? 0x90 : 0x80, highest = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Catches a character cut off at the end before its following bytes are read.
        if (i + length > text.size())
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < lowest || second > highest)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

nlohmann::json NumberOrNull(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json Numbers(const std::vector<std::optional<double>>& values) {
    // Made an array explicitly, so that no values give [] and not null.
    nlohmann::json numbers = nlohmann::json::array();
    for (const std::optional<double>& value : values)
        numbers.push_back(NumberOrNull(value));
    return numbers;
}

nlohmann::ordered_json LimitsObject(const FileJudgement& judgement) {
    nlohmann::ordered_json limits;
    limits["key"] = judgement.limitsKey;
    limits["band"] = judgement.band;
    // Limits are matched to quantities by index alone, so kLimitQuantities must keep the order of
    // FileJudgement::limits.
    for (std::size_t i = 0; i < kLimitQuantities.size(); ++i)
        limits[std::string(QuantityName(kLimitQuantities[i]))] = TextOrNull(judgement.limits[i]);
    return limits;
}

nlohmann::ordered_json ValidityObject(const FileJudgement& judgement) {
    nlohmann::ordered_json validity;
    validity["valid"] = judgement.valid;
    validity["fa"] = Numbers(judgement.fa);
    validity["lambda"] = Numbers(judgement.lambda);
    validity["bsfc"] = Numbers(judgement.bsfc);
    validity["factor_sum"] = NumberOrNull(judgement.factorSum);
    validity["messages"] = judgement.messages;
    return validity;
}

}  // namespace

void AppendJsonRecord(std::string& out, std::string_view file, const FileRecord& record, RecordColumns columns) {
    nlohmann::ordered_json object;
    object["file"] = file;  // bytes that are no UTF-8 become U+FFFD in the dump
    if (!IsUtf8(file))
        object["file_bytes"] = HexBytes(file);
    object["status"] = StatusName(record.status);
    // Filled in the same loop as the values but inserted after it, so that "verdicts" follows the
    // last value.
    nlohmann::ordered_json verdicts;
    for (std::size_t i = 0; i < kLimitQuantities.size(); ++i) {
        const std::string name(QuantityName(kLimitQuantities[i]));
        object[name] = TextOrNull(record.values[i]);
        verdicts[name] = record.exceeds[i] ? nlohmann::json(VerdictName(*record.exceeds[i])) : nlohmann::json(nullptr);
    }
    object["verdicts"] = std::move(verdicts);
    object["message"] = TextOrNull(record.message);
    if (columns.judgement) {
        // With the option on, the key is written even without a judgement, so every line has the
        // same columns.
        object["limits"] = record.judgement ? LimitsObject(*record.judgement) : nlohmann::ordered_json(nullptr);
        object["validity"] = record.judgement ? ValidityObject(*record.judgement) : nlohmann::ordered_json(nullptr);
    }
    if (columns.report)
        object["report"] = TextOrNull(record.reportName);
    // Indent -1 keeps the object on one line, and false leaves characters outside ASCII as UTF-8.
    // The replace handler is needed because the default one throws on invalid UTF-8.
    out += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
}

}  // namespace emission::batch
