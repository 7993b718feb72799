#pragma once

#include <string>
#include <string_view>

#include "batch/file_record.h"

namespace emission::batch {

enum class RecordFormat { Csv, JsonLines };

// The line that comes before the records, with its line break; empty for a format without one.
std::string RecordsHeading(RecordFormat format, RecordColumns columns);

// Appends one file's record as one line with its line break: the file, the status, the CO, HC,
// NOx and PM value texts, the verdict of each, the message, then the columns asked for: the
// limits and the validity, the test report's name. Texts are UTF-8; a file name that
// is no UTF-8 is written as it is in CSV and with U+FFFD for its stray bytes in JSON.
void AppendRecord(std::string& out, RecordFormat format, std::string_view file, const FileRecord& record,
                  RecordColumns columns);

}  // namespace emission::batch
