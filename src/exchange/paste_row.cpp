#include "exchange/paste_row.h"

#include <string>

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

void PasteRow(Workbook& book, std::string_view clipboardText) {
    std::string_view text = Trim(clipboardText);
    FormState& state = book.state;
    if (state.DataCol == 0 || state.DataRow == 0) {
        state.DataCol = 1;
        state.DataRow = 1;
    }
    int column = 1;
    for (auto tab = text.find('\t'); tab != std::string_view::npos; tab = text.find('\t')) {
        book.StringGrid1.setText(column, state.DataRow, std::string(Trim(text.substr(0, tab))));
        text.remove_prefix(tab + 1);
        ++column;
    }
    book.StringGrid1.setText(column, state.DataRow, std::string(Trim(text)));
}

}  // namespace emission
