#pragma once

#include <string>
#include <string_view>

#include "batch/file_record.h"

namespace emission::batch {

// One JSON object per line: {"file", "status", "CO", "HC", "NOx", "PM", "verdicts": {"CO", ...},
// "message"}. A value or verdict that is not there is null, and so is the message on success.
void AppendJsonRecord(std::string& out, std::string_view file, const FileRecord& record);

}  // namespace emission::batch
