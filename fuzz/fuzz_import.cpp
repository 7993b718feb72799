// Any bytes as the import file, any mode count from 1 to 13: the import must not crash, and must
// give what the plainest reading of the rules gives: it succeeds exactly when the text holds every
// mode line, then writes the nine cells of every mode, each the field of its heading's column,
// and nothing else, and writes nothing when it fails. It is run on a string stream (the line
// reader, a byte at a time) and on stream buffers that show the text whole or in pieces (the
// one-pass cut where the shown bytes hold every line), which must all take the same bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_columns.h"
#include "exchange/import_file.h"
#include "piece_buffer.h"
#include "sheets/workbook.h"

namespace {

using namespace emission;

// A cell text that no imported field can hold: fields never contain a line break.
const std::string kUnwritten = "\n";

// The lines by the plainest reading of the rules: the text ends at the first NUL, CR LF is one
// break, and text after the last break is one more line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(lineStart, i - lineStart));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lineStart = i + 1;
        }
    }
    if (lineStart < text.size())
        lines.push_back(text.substr(lineStart));
    return lines;
}

// Field k of a line: the text that the (k+1)-th tab closes, or nothing.
std::string_view Field(std::string_view line, std::size_t k) {
    for (; k > 0; --k) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return {};
        line.remove_prefix(tab + 1);
    }
    const std::size_t tab = line.find('\t');
    return tab == std::string_view::npos ? std::string_view() : line.substr(0, tab);
}

// The cells of rows 1 to 9 mode by mode, or nothing where the import fails.
std::optional<std::vector<std::string>> PlainImport(std::string_view text, int modeCount) {
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < static_cast<std::size_t>(modeCount) + 2)
        return std::nullopt;
    std::vector<std::string> cells;
    for (int mode = 1; mode <= modeCount; ++mode) {
        for (const std::string_view name : ImportHeaders) {
            // The column: the tabs before the first occurrence of the name followed by a tab.
            const std::size_t at = lines[0].find(std::string(name) + '\t');
            const auto column = at == std::string_view::npos
                                    ? 0
                                    : std::count(lines[0].begin(), lines[0].begin() + static_cast<std::ptrdiff_t>(at), '\t');
            cells.emplace_back(Field(lines[static_cast<std::size_t>(mode) + 1], static_cast<std::size_t>(column)));
        }
    }
    return cells;
}

// Imports from `in`; the cells as PlainImport gives them, or nothing where the import failed.
// Aborts where a cell outside rows 1 to 9 of the modes was written.
std::optional<std::vector<std::string>> Import(std::istream& in, int modeCount) {
    Workbook book;
    book.state.ModeCount = modeCount;
    book.testData.setColCount(modeCount + 1);
    for (int row = 0; row < kDataSheetRows; ++row)
        for (int col = 0; col <= kMaxModeCount + 1; ++col)
            book.testData.setText(col, row, kUnwritten);
    bool imported = true;
    try {
        ImportTestData(book, in);
    } catch (const ImportFailure&) {
        imported = false;
    }
    std::vector<std::string> cells;
    for (int col = 0; col <= kMaxModeCount + 1; ++col)
        for (int row = 0; row < kDataSheetRows; ++row) {
            const std::string& cell = book.testData.text(col, row);
            if (imported && row >= 1 && row <= 9 && col >= 1 && col <= modeCount)
                cells.push_back(cell);
            else if (cell != kUnwritten)
                std::abort();
        }
    if (!imported)
        return std::nullopt;
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int modeCount = 1 + data[0] % kMaxModeCount;  // the first byte picks the cycle size
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<std::vector<std::string>> expected = PlainImport(file, modeCount);

    std::istringstream byByte(file);
    if (Import(byByte, modeCount) != expected)
        std::abort();
    const std::streamoff taken = expected ? static_cast<std::streamoff>(byByte.tellg()) : 0;
    // The whole text shown at once, and in pieces whose size the second byte picks.
    const std::size_t pieces = size > 1 ? 1 + data[1] % 64 : 1;
    for (const std::size_t pieceSize : {file.size() + 1, pieces}) {
        emission::testing::PieceBuffer buffer(file, pieceSize);
        std::istream in(&buffer);
        if (Import(in, modeCount) != expected)
            std::abort();
        if (expected && buffer.consumed() != static_cast<std::size_t>(taken))
            std::abort();
    }
    return 0;
}
