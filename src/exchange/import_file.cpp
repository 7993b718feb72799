#include "exchange/import_file.h"

#include <array>
#include <istream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "exchange/import_columns.h"
#include "exchange/regular_file_buffer.h"
#include "exchange/tab_fields.h"
#include "exchange/text_line_reader.h"

namespace emission {

namespace {

constexpr std::size_t kUsualLineBytes = 128;

// The lines the import needs, kept one after another in one text.
struct ImportLines {
    std::string text;
    std::vector<std::size_t> ends;  // where the heading and each mode line end in `text`

    std::string_view line(std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends[index - 1];
        return std::string_view(text).substr(begin, ends[index] - begin);
    }
};

ImportLines ReadImportLines(TextLineReader& reader, int modeCount) {
    ImportLines lines;
    try {
        lines.ends.reserve(static_cast<std::size_t>(modeCount) + 1);
        // Room for lines of usual length, so that the text seldom grows while it is read.
        lines.text.reserve((static_cast<std::size_t>(modeCount) + 1) * kUsualLineBytes);
        if (!reader.appendNext(lines.text))
            throw ImportFailure("the file holds no line");
        lines.ends.push_back(lines.text.size());
        // Line 2 is never read, but the mode lines only start after it.
        if (!reader.skip())
            throw ImportFailure("the file has no line 2");
        for (int mode = 1; mode <= modeCount; ++mode) {
            if (!reader.appendNext(lines.text))
                throw ImportFailure("the file has no line " + std::to_string(mode + 2) + " for mode " +
                                    std::to_string(mode));
            lines.ends.push_back(lines.text.size());
        }
    } catch (const ImportFailure&) {
        throw;
    } catch (const std::system_error& error) {  // a read error of the file
        throw ImportFailure(std::string("the file cannot be read: ") + error.what(), error.code());
    } catch (const std::bad_alloc& error) {  // no memory for a line
        throw ImportFailure(std::string("the file cannot be read: ") + error.what(),
                            std::make_error_code(std::errc::not_enough_memory));
    } catch (const std::exception& error) {  // a read error of the stream
        throw ImportFailure(std::string("the file cannot be read: ") + error.what());
    }
    return lines;
}

// Fills the sheet from the lines of the stream or of the file.
void ImportFromLines(Workbook& book, TextLineReader reader) {
    const int modeCount = book.state.ModeCount;
    const ImportLines lines = ReadImportLines(reader, modeCount);
    const TabFieldPicker picker(FindImportColumns(lines.line(0)));
    std::vector<std::array<std::string_view, kImportedRowCount>> fields(static_cast<std::size_t>(modeCount));
    for (int mode = 1; mode <= modeCount; ++mode)
        picker.pick(lines.line(static_cast<std::size_t>(mode)), fields[mode - 1]);
    // Row by row, each row mode by mode.
    for (int row = 1; row <= kImportedRowCount; ++row)
        for (int mode = 1; mode <= modeCount; ++mode)
            book.testData.setText(mode, row, fields[mode - 1][row - 1]);
}

// Built in the caller's place, without zeroing its 64 KiB buffer first as an empty optional would.
RegularFileBuffer OpenDataFile(const std::filesystem::path& file) try {
    return RegularFileBuffer(file);
} catch (const std::system_error& error) {
    throw ImportFailure(std::string("the file cannot be opened: ") + error.what(), error.code());
}

}  // namespace

void ImportTestData(Workbook& book, std::istream& text) { ImportFromLines(book, TextLineReader(text)); }

void ImportTestData(Workbook& book, const std::filesystem::path& file) {
    RegularFileBuffer buffer = OpenDataFile(file);
    ImportFromLines(book, TextLineReader(&buffer));
}

}  // namespace emission
