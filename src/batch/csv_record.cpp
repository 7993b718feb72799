#include "batch/csv_record.h"

#include "exchange/quoted_field.h"

namespace emission::batch {

namespace {

// One pass with one comparison a byte for the common byte (find_first_of searches its set for
// every byte): every file's path passes here.
bool NeedsQuotes(std::string_view field) {
    if (!field.empty() && (field.front() == ' ' || field.back() == ' '))
        return true;
    for (const char ch : field) {
        if (static_cast<unsigned char>(ch) <= '"' || ch == ',') {
            if (ch == '"' || ch == ',' || ch == '\r' || ch == '\n')
                return true;
        }
    }
    return false;
}

void AppendField(std::string& out, std::string_view field) {
    if (NeedsQuotes(field))
        AppendQuotedField(out, field);
    else
        out += field;
}

}  // namespace

std::string CsvHeading(bool withReport) {
    std::string heading = "file,status";
    for (const std::string_view name : kQuantityNames)
        heading.append(",").append(name);
    for (const std::string_view name : kQuantityNames)
        heading.append(",").append(name).append(" verdict");
    return heading + (withReport ? ",message,report\n" : ",message\n");
}

void AppendCsvRecord(std::string& out, std::string_view file, const FileRecord& record, bool withReport) {
    AppendField(out, file);
    out += ',';
    AppendField(out, StatusName(record.status));
    for (const std::string& value : record.values) {
        out += ',';
        AppendField(out, value);
    }
    for (const auto& exceeds : record.exceeds) {
        out += ',';
        if (exceeds)
            AppendField(out, VerdictName(*exceeds));
    }
    out += ',';
    AppendField(out, record.message);
    if (withReport) {
        out += ',';
        AppendField(out, record.reportName);
    }
    out += '\n';
}

}  // namespace emission::batch
