#include "batch/json_record.h"

#include <nlohmann/json.hpp>

#include "batch/hex_bytes.h"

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
        unsigned lowest = 0, highest = 0xBF;  // the allowed range of the second byte
        if (byte < 0x80) {
            ++i;
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2, lowest = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3, lowest = byte == 0xE0 ? 0xA0 : 0x80, highest = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4, lowest = byte == 0xF0 ? 0x90 : 0x80, highest = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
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

}  // namespace

void AppendJsonRecord(std::string& out, std::string_view file, const FileRecord& record, bool withReport) {
    nlohmann::ordered_json object;
    object["file"] = file;  // bytes that are no UTF-8 become U+FFFD in the dump
    if (!IsUtf8(file))
        object["file_bytes"] = HexBytes(file);
    object["status"] = StatusName(record.status);
    nlohmann::ordered_json verdicts;
    for (std::size_t i = 0; i < kQuantityNames.size(); ++i) {
        object[std::string(kQuantityNames[i])] = TextOrNull(record.values[i]);
        verdicts[std::string(kQuantityNames[i])] =
            record.exceeds[i] ? nlohmann::json(VerdictName(*record.exceeds[i])) : nlohmann::json(nullptr);
    }
    object["verdicts"] = std::move(verdicts);
    object["message"] = TextOrNull(record.message);
    if (withReport)
        object["report"] = TextOrNull(record.reportName);
    out += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
}

}  // namespace emission::batch
