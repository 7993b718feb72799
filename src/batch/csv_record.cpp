/*
 * Turns file records into CSV text, appended to a string the caller owns: one heading line, then a
 * line for each record. Heading and records are built by separate functions that list the columns
 * in the same order, so a column added or moved in one must change in the other, and both need the
 * same `columns`. Cells of a record pass through one helper, which quotes only where the text
 * needs it.
 */
#include "batch/csv_record.h"

#include "calc/limit_sets.h"
#include "exchange/quoted_field.h"

namespace emission::batch {

namespace {

// One pass with one comparison a byte for the common byte (find_first_of searches its set for
// every byte): every file's path passes here.
bool NeedsQuotes(std::string_view field) {
    if (!field.empty() && (field.front() == ' ' || field.back() == ' '))
        return true;
    for (const char ch : field) {
        // CR (13), LF (10) and the quote (34) lie at or below '"', so letters and digits fail this
        // test at once; the comma (44) lies above and needs its own. Without the cast, UTF-8 bytes
        // above 127 would count as negative where char is signed.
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

std::string CsvHeading(RecordColumns columns) {
    std::string heading = "file,status";
    for (const LimitQuantity quantity : kLimitQuantities)
        heading.append(",").append(QuantityName(quantity));
    for (const LimitQuantity quantity : kLimitQuantities)
        heading.append(",").append(QuantityName(quantity)).append(" verdict");
    heading += ",message";
    if (columns.judgement)
        heading += ",limits,band,valid,validity";
    return heading + (columns.report ? ",report\n" : "\n");
}

void AppendCsvRecord(std::string& out, std::string_view file, const FileRecord& record, RecordColumns columns) {
    AppendField(out, file);
    out += ',';
    AppendField(out, StatusName(record.status));
    for (const std::string& value : record.values) {
        out += ',';
        AppendField(out, value);
    }
    for (const auto& exceeds : record.exceeds) {
        out += ',';
        // An unset verdict leaves its cell empty, but the comma is already out, so later columns
        // keep their place.
        if (exceeds)
            AppendField(out, VerdictName(*exceeds));
    }
    out += ',';
    AppendField(out, record.message);
    if (columns.judgement) {
        // Null where the record carries no judgement: four empty cells still follow.
        const FileJudgement* judgement = record.judgement.get();
        for (const std::string_view field :
             {judgement ? std::string_view(judgement->limitsKey) : std::string_view(),
              judgement ? std::string_view(judgement->band) : std::string_view(),
              judgement ? ValidityName(judgement->valid) : std::string_view(),
              judgement ? std::string_view(judgement->summary) : std::string_view()}) {
            out += ',';
            AppendField(out, field);
        }
    }
    if (columns.report) {
        out += ',';
        AppendField(out, record.reportName);
    }
    out += '\n';
}

}  // namespace emission::batch
