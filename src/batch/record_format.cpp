/*
 * Passes each call to the CSV or the JSON writer by the format given; a format other than Csv
 * takes the JSON way and has an empty heading.
 */
#include "batch/record_format.h"

#include "batch/csv_record.h"
#include "batch/json_record.h"

namespace emission::batch {

std::string RecordsHeading(RecordFormat format, RecordColumns columns) {
    return format == RecordFormat::Csv ? CsvHeading(columns) : std::string();
}

void AppendRecord(std::string& out, RecordFormat format, std::string_view file, const FileRecord& record,
                  RecordColumns columns) {
    if (format == RecordFormat::Csv)
        AppendCsvRecord(out, file, record, columns);
    else
        AppendJsonRecord(out, file, record, columns);
}

}  // namespace emission::batch
