// Any bytes as the import file, any mode count from 1 to 13: the import must not crash, must
// succeed exactly when the text holds every mode line, must then write the nine cells of every
// mode and nothing else, and must write nothing when it fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "exchange/import_file.h"
#include "sheets/workbook.h"

namespace {

using namespace emission;

// A cell text that no imported field can hold: fields never contain a line break.
const std::string kUnwritten = "\n";

// The number of lines by the simplest reading of the rules: the text ends at the first NUL,
// CR LF is one break, and text after the last break is one more line.
std::size_t CountLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::size_t breaks = 0;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n') {
            ++breaks;
            lineStart = i + 1;
        }
    }
    return breaks + (lineStart < text.size() ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int modeCount = 1 + data[0] % kMaxModeCount;  // the first byte picks the cycle size
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);

    Workbook book;
    book.state.ModeCount = modeCount;
    book.testData.setColCount(modeCount + 1);
    for (int row = 0; row < kDataSheetRows; ++row)
        for (int col = 0; col <= kMaxModeCount + 1; ++col)
            book.testData.setText(col, row, kUnwritten);

    std::istringstream text(file);
    bool imported = true;
    try {
        ImportTestData(book, text);
    } catch (const ImportFailure&) {
        imported = false;
    }
    if (imported != (CountLines(file) >= static_cast<std::size_t>(modeCount) + 2))
        std::abort();

    for (int row = 0; row < kDataSheetRows; ++row)
        for (int col = 0; col <= kMaxModeCount + 1; ++col) {
            const std::string& cell = book.testData.text(col, row);
            const bool written = imported && row >= 1 && row <= 9 && col >= 1 && col <= modeCount;
            if (written ? cell.find_first_of(std::string_view("\t\r\n\0", 4)) != std::string::npos
                        : cell != kUnwritten)
                std::abort();
        }
    return 0;
}
