#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emission::report {

// Appends a number as PDF operands are written: fixed point with up to three decimals, no
// trailing zeros, no exponent ("12.5", "-0.125", "3"); beyond ±kPdfNumberLimit the limit, and 0
// for no number.
inline constexpr double kPdfNumberLimit = 1e9;
void AppendPdfNumber(std::string& out, double value);

// Appends the value's lowest `digits` hexadecimal digits, capitals, the highest first.
void AppendHex(std::string& out, unsigned value, int digits);

// Deflates bytes as a PDF stream's FlateDecode filter reads them.
std::string Deflate(std::string_view bytes);

// A PDF file built object by object: each object gets its number first (so that objects can
// refer to each other before they are written), then its contents; the cross-reference table and
// the trailer follow when the file is finished.
class PdfFile {
public:
    PdfFile();

    int reserve();
    // Writes object `number`: a dictionary, array or other direct value.
    void object(int number, std::string_view value);
    // Writes object `number` as a stream: `entries` are the dictionary's entries beside /Length;
    // `data` is written as it is (deflated data carries /Filter /FlateDecode in `entries`).
    void stream(int number, std::string_view entries, std::string_view data);
    // Finishes the file with the catalog and the information dictionary given, and returns it.
    std::string finish(int catalog, int information);

private:
    std::string bytes_;
    std::vector<std::size_t> offsets_;  // by object number - 1; 0 while not written
};

// A PDF text string in UTF-16BE with its byte order mark, as a hexadecimal string.
std::string PdfTextString(std::u16string_view text);

}  // namespace emission::report
