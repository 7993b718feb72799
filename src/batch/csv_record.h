#pragma once

#include <string>
#include <string_view>

#include "batch/file_record.h"

namespace emission::batch {

// Comma-separated records: a field holding a comma, a quote, a CR or an LF, or starting or
// ending with a blank, is put in double quotes, with each quote inside doubled. Lines end in LF.
// With `columns.judgement`, the columns "limits" (the set's key), "band", "valid" (yes or no) and
// "validity" (the summary) follow the message, empty where the file failed; with `columns.report`
// (--report), a last column "report" holds the test report's name.
std::string CsvHeading(RecordColumns columns = {});
void AppendCsvRecord(std::string& out, std::string_view file, const FileRecord& record, RecordColumns columns = {});

}  // namespace emission::batch
