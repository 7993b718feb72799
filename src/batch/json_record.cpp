#include "batch/json_record.h"

#include <nlohmann/json.hpp>

namespace emission::batch {

namespace {

nlohmann::json TextOrNull(std::string_view text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

}  // namespace

void AppendJsonRecord(std::string& out, std::string_view file, const FileRecord& record) {
    nlohmann::ordered_json object;
    object["file"] = file;
    object["status"] = StatusName(record.status);
    nlohmann::ordered_json verdicts;
    for (std::size_t i = 0; i < kQuantityNames.size(); ++i) {
        object[std::string(kQuantityNames[i])] = TextOrNull(record.values[i]);
        verdicts[std::string(kQuantityNames[i])] =
            record.exceeds[i] ? nlohmann::json(VerdictName(*record.exceeds[i])) : nlohmann::json(nullptr);
    }
    object["verdicts"] = std::move(verdicts);
    object["message"] = TextOrNull(record.message);
    out += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
}

}  // namespace emission::batch
