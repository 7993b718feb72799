#include "exchange/import_file.h"

#include <array>
#include <istream>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/import_columns.h"
#include "exchange/regular_file_buffer.h"
#include "exchange/tab_fields.h"
#include "exchange/text_line_reader.h"

namespace emission {

namespace {

struct ImportLines {
    std::string heading;
    std::vector<std::string> modes;  // mode 1 first
};

ImportLines ReadImportLines(std::istream& text, int modeCount) {
    TextLineReader reader(text);
    ImportLines lines;
    try {
        auto heading = reader.next();
        if (!heading)
            throw ImportFailure("the file holds no line");
        lines.heading = std::move(*heading);
        // Line 2 is never read, but the mode lines only start after it.
        if (!reader.skip())
            throw ImportFailure("the file has no line 2");
        for (int mode = 1; mode <= modeCount; ++mode) {
            auto line = reader.next();
            if (!line)
                throw ImportFailure("the file has no line " + std::to_string(mode + 2) + " for mode " +
                                    std::to_string(mode));
            lines.modes.push_back(std::move(*line));
        }
    } catch (const ImportFailure&) {
        throw;
    } catch (const std::exception& error) {  // a read error of the stream, or no memory for a line
        throw ImportFailure(std::string("the file cannot be read: ") + error.what());
    }
    return lines;
}

// Built in the caller's place, without zeroing its 64 KiB buffer first as an empty optional would.
RegularFileBuffer OpenDataFile(const std::filesystem::path& file) try {
    return RegularFileBuffer(file);
} catch (const std::system_error& error) {
    throw ImportFailure(std::string("the file cannot be opened: ") + error.what());
}

}  // namespace

void ImportTestData(Workbook& book, std::istream& text) {
    const int modeCount = book.state.ModeCount;
    const ImportLines lines = ReadImportLines(text, modeCount);
    const ImportColumns columns = FindImportColumns(lines.heading);
    std::vector<std::array<std::string_view, kImportedRowCount>> fields(static_cast<std::size_t>(modeCount));
    for (int mode = 1; mode <= modeCount; ++mode)
        TabFields(lines.modes[mode - 1], columns, fields[mode - 1]);
    // Row by row, each row mode by mode.
    for (int row = 1; row <= kImportedRowCount; ++row)
        for (int mode = 1; mode <= modeCount; ++mode)
            book.StringGrid1.setText(mode, row, fields[mode - 1][row - 1]);
}

void ImportTestData(Workbook& book, const std::filesystem::path& file) {
    RegularFileBuffer buffer = OpenDataFile(file);
    std::istream text(&buffer);
    ImportTestData(book, text);
}

}  // namespace emission
