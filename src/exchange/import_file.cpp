#include "exchange/import_file.h"

#include <array>
#include <istream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "exchange/import_columns.h"
#include "exchange/line_stop.h"
#include "exchange/peekable_stream_buffer.h"
#include "exchange/regular_file_buffer.h"
#include "exchange/tab_fields.h"
#include "exchange/text_line_reader.h"

namespace emission {

namespace {

using Traits = std::streambuf::traits_type;

constexpr std::size_t kUsualLineBytes = 128;
// The most shown bytes looked at in one pass: a file buffer's read, and within what a stream
// buffer can be moved on by at once.
constexpr std::size_t kShownSpan = 64 * 1024;

using ModeFields = std::array<std::string_view, kImportedRowCount>;

// The fields of every mode line, in the order of ImportHeaders, as views into the bytes they were
// read from: the stream buffer's own, or `copiedLines`.
struct ImportedFields {
    std::array<ModeFields, kMaxModeCount> modes;
    std::string copiedLines;
};

// Where the next line starts after a line that stops at `stop` in `shown` (at its CR, LF or NUL,
// or at the end of the shown bytes). Nothing where the shown bytes cannot tell: the line runs on
// past them, a CR ends them (an LF may follow unread), or a NUL ends the text.
std::optional<std::size_t> NextShownLine(std::string_view shown, std::size_t stop) {
    if (stop == shown.size() || shown[stop] == '\0')
        return std::nullopt;
    if (shown[stop] == '\n')
        return stop + 1;
    if (stop + 1 == shown.size())
        return std::nullopt;
    return shown[stop + 1] == '\n' ? stop + 2 : stop + 1;
}

// The common case, in one pass and without a copy: every line the import needs lies in the bytes
// that the stream buffer shows (a file of usual size after its first read), each closed by its
// break. Then the fields are views into those bytes, and the lines with their breaks are taken
// from the buffer. False, with nothing taken, where the shown bytes do not hold them all: the line
// reader then reads the text as it comes (ReadAndPickLines), and reports where it ends too soon.
bool PickShownFields(PeekableStreamBuffer& buffer, int modeCount, ImportedFields& fields) {
    if (Traits::eq_int_type(buffer.sgetc(), Traits::eof()))  // fills an empty buffer
        return false;
    const std::string_view shown = buffer.unread().substr(0, kShownSpan);
    const std::size_t headingStop = FindLineStop(shown);
    std::optional<std::size_t> next = NextShownLine(shown, headingStop);
    if (!next)
        return false;
    const TabFieldPicker picker(FindImportColumns(shown.substr(0, headingStop)));
    next = NextShownLine(shown, *next + FindLineStop(shown.substr(*next)));  // line 2, never read
    for (int mode = 0; next && mode < modeCount; ++mode)
        next = NextShownLine(shown, *next + picker.pick(shown.substr(*next), fields.modes[mode]));
    if (!next)
        return false;
    buffer.consume(*next);
    return true;
}

// Any text: its lines copied one after another into `fields.copiedLines` as the line reader
// gives them, then cut into fields.
void ReadAndPickLines(std::streambuf* buffer, int modeCount, ImportedFields& fields) {
    TextLineReader reader(buffer);
    std::string& text = fields.copiedLines;
    std::array<std::size_t, kMaxModeCount + 1> ends{};  // where the heading and each mode line end
    // Room for lines of usual length, so that the text seldom grows while it is read.
    text.reserve((static_cast<std::size_t>(modeCount) + 1) * kUsualLineBytes);
    if (!reader.appendNext(text))
        throw ImportFailure("the file holds no line");
    ends[0] = text.size();
    // Line 2 is never read, but the mode lines only start after it.
    if (!reader.skip())
        throw ImportFailure("the file has no line 2");
    for (int mode = 1; mode <= modeCount; ++mode) {
        if (!reader.appendNext(text))
            throw ImportFailure("the file has no line " + std::to_string(mode + 2) + " for mode " +
                                std::to_string(mode));
        ends[mode] = text.size();
    }
    const std::string_view lines = text;
    const TabFieldPicker picker(FindImportColumns(lines.substr(0, ends[0])));
    for (int mode = 1; mode <= modeCount; ++mode)
        picker.pick(lines.substr(ends[mode - 1], ends[mode] - ends[mode - 1]), fields.modes[mode - 1]);
}

// Reads the fields of the heading's columns from every mode line; `shown` is the same buffer
// where it shows its bytes, else null.
void ReadImportFields(std::streambuf* buffer, PeekableStreamBuffer* shown, int modeCount,
                      ImportedFields& fields) try {
    if (shown != nullptr && PickShownFields(*shown, modeCount, fields))
        return;
    ReadAndPickLines(buffer, modeCount, fields);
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

// Fills the sheet from the lines of the stream or of the file, once every line has been read.
void ImportFromBuffer(Workbook& book, std::streambuf* buffer, PeekableStreamBuffer* shown) {
    const int modeCount = book.state.ModeCount;
    if (modeCount < 0 || modeCount > kMaxModeCount)
        throw std::invalid_argument("a mode count outside the cycles");
    ImportedFields fields;
    ReadImportFields(buffer, shown, modeCount, fields);
    // Row by row, each row mode by mode.
    for (int row = 1; row <= kImportedRowCount; ++row)
        for (int mode = 1; mode <= modeCount; ++mode)
            book.testData.setText(mode, row, fields.modes[mode - 1][row - 1]);
}

// Built in the caller's place, without zeroing its 64 KiB buffer first as an empty optional would.
RegularFileBuffer OpenDataFile(const std::filesystem::path& file) try {
    return RegularFileBuffer(file);
} catch (const std::system_error& error) {
    throw ImportFailure(std::string("the file cannot be opened: ") + error.what(), error.code());
}

}  // namespace

void ImportTestData(Workbook& book, std::istream& text) {
    std::streambuf* const buffer = text.rdbuf();
    ImportFromBuffer(book, buffer, dynamic_cast<PeekableStreamBuffer*>(buffer));
}

void ImportTestData(Workbook& book, const std::filesystem::path& file) {
    RegularFileBuffer buffer = OpenDataFile(file);
    ImportFromBuffer(book, &buffer, &buffer);
}

}  // namespace emission
