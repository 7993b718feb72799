#include "batch/record_format.h"

#include "batch/csv_record.h"
#include "batch/json_record.h"

namespace emission::batch {

std::string RecordsHeading(RecordFormat format, bool withReport) {
    return format == RecordFormat::Csv ? CsvHeading(withReport) : std::string();
}

void AppendRecord(std::string& out, RecordFormat format, std::string_view file, const FileRecord& record,
                  bool withReport) {
    if (format == RecordFormat::Csv)
        AppendCsvRecord(out, file, record, withReport);
    else
        AppendJsonRecord(out, file, record, withReport);
}

}  // namespace emission::batch
