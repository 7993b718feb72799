#include "exchange/paste_row.h"

namespace emission {

namespace {

// Blanks, tabs, line breaks and the other control codes; bytes of 128 and above never count,
// so a Chinese character at either end stays whole.
bool IsTrimmed(char ch) { return static_cast<unsigned char>(ch) <= 32; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

void PasteRow(Workbook& book, int row, std::string_view clipboardText) {
    std::string_view text = Trim(clipboardText);
    // A field past the last column of the longest cycle can never be shown, exported or computed
    // (a cycle change clears the row before any column comes back), so neither it nor the rest of
    // the text after it is looked at.
    int column = kFirstModeCol;
    for (auto tab = text.find('\t'); tab != std::string_view::npos && column <= kMaxModeCount;
         tab = text.find('\t')) {
        book.testData.setText(column, row, Trim(text.substr(0, tab)));
        text.remove_prefix(tab + 1);
        ++column;
    }
    if (column <= kMaxModeCount)
        book.testData.setText(column, row, Trim(text));
}

}  // namespace emission
