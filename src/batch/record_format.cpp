#include "batch/record_format.h"

#include "batch/csv_record.h"
#include "batch/json_record.h"

namespace emission::batch {

std::string RecordsHeading(RecordFormat format) { return format == RecordFormat::Csv ? CsvHeading() : std::string(); }

void AppendRecord(std::string& out, RecordFormat format, std::string_view file, const FileRecord& record) {
    if (format == RecordFormat::Csv)
        AppendCsvRecord(out, file, record);
    else
        AppendJsonRecord(out, file, record);
}

}  // namespace emission::batch
