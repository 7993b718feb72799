#include "batch/csv_record.h"

namespace emission::batch {

namespace {

bool NeedsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

void AppendField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string CsvHeading() {
    std::string heading = "file,status";
    for (const std::string_view name : kQuantityNames)
        heading.append(",").append(name);
    for (const std::string_view name : kQuantityNames)
        heading.append(",").append(name).append(" verdict");
    return heading + ",message\n";
}

void AppendCsvRecord(std::string& out, std::string_view file, const FileRecord& record) {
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
    out += '\n';
}

}  // namespace emission::batch
