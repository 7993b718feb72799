#pragma once

#include <string>
#include <string_view>

#include "batch/file_record.h"

namespace emission::batch {

// One JSON object per line: {"file", "status", "CO", "HC", "NOx", "PM", "verdicts": {"CO", ...},
// "message"}. A value or verdict that is not there is null, and so is the message on success.
// A file name that is not valid UTF-8 shows its bad bytes as U+FFFD in "file", and the record adds
// "file_bytes" after it: the name's bytes in lower-case hex, two digits a byte, so that no name is
// lost ("x\xff.txt" gives "file":"x\uFFFD.txt","file_bytes":"78ff2e747874").
// With `columns.judgement`, "limits": {"key", "band", "CO", "HC", "NOx", "PM"} (limits as texts,
// null where no band applies) and "validity": {"valid", "fa", "lambda", "bsfc" (per mode, numbers
// as shown, null where none), "factor_sum", "messages"} follow the message, each null where the
// file failed. With `columns.report` (--report), "report" comes last: the test report's name,
// null where the file failed.
void AppendJsonRecord(std::string& out, std::string_view file, const FileRecord& record, RecordColumns columns = {});

}  // namespace emission::batch
