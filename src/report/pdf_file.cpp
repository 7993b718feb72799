#include "report/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace emission::report {

void AppendPdfNumber(std::string& out, double value) {
    // Thousandths, rounded; a value that rounds to zero is written "0", never "-0". What a chart
    // computes from extreme cell values may be out of all range or no number at all: a reader
    // takes it as the nearest of ±10⁹, or as 0.
    if (std::isnan(value))
        value = 0;
    value = std::clamp(value, -kPdfNumberLimit, kPdfNumberLimit);
    const long long thousandths = std::llround(value * 1000);
    char digits[32];
    const unsigned long long magnitude = thousandths < 0 ? 0ULL - static_cast<unsigned long long>(thousandths)
                                                          : static_cast<unsigned long long>(thousandths);
    if (thousandths < 0)
        out.push_back('-');
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude / 1000);
    out.append(digits, end);
    unsigned fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction == 0)
        return;
    out.push_back('.');
    for (unsigned place = 100; fraction != 0; place /= 10) {
        out.push_back(static_cast<char>('0' + fraction / place));
        fraction %= place;
    }
}

void AppendHex(std::string& out, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(kHex[value >> shift & 0xF]);
}

std::string Deflate(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string deflated(size, '\0');
    const int status = compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                                 reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                                 Z_DEFAULT_COMPRESSION);
    if (status == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (status != Z_OK)
        throw std::logic_error("zlib could not deflate a PDF stream");
    deflated.resize(size);
    return deflated;
}

PdfFile::PdfFile() {
    // The second line's bytes above 127 tell file transfer tools that the file is binary.
    bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

int PdfFile::reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfFile::object(int number, std::string_view value) {
    offsets_[static_cast<std::size_t>(number - 1)] = bytes_.size();
    bytes_ += std::to_string(number);
    bytes_ += " 0 obj\n";
    bytes_ += value;
    bytes_ += "\nendobj\n";
}

void PdfFile::stream(int number, std::string_view entries, std::string_view data) {
    offsets_[static_cast<std::size_t>(number - 1)] = bytes_.size();
    bytes_ += std::to_string(number);
    bytes_ += " 0 obj\n<< /Length ";
    bytes_ += std::to_string(data.size());
    if (!entries.empty()) {
        bytes_ += ' ';
        bytes_ += entries;
    }
    bytes_ += " >>\nstream\n";
    bytes_ += data;
    bytes_ += "\nendstream\nendobj\n";
}

std::string PdfFile::finish(int catalog, int information) {
    const std::size_t table = bytes_.size();
    bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets_) {
        if (offset == 0)
            throw std::logic_error("a PDF object was reserved but never written");
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        bytes_ += line;
    }
    // The file's identifier, which readers use to tell files apart: worked out from its contents, so
    // that the same document gives the same bytes.
    // 16 bytes: a 64-bit FNV-1a hash of the bytes, and that hash mixed once more.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes_)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    std::uint64_t mixed = hash + 0x9e3779b97f4a7c15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
    mixed ^= mixed >> 31;
    std::string identifier = "<";
    for (const std::uint64_t half : {hash, mixed}) {
        AppendHex(identifier, static_cast<unsigned>(half >> 32), 8);
        AppendHex(identifier, static_cast<unsigned>(half), 8);
    }
    identifier += ">";
    bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(catalog) +
              " 0 R /Info " + std::to_string(information) + " 0 R /ID [" + identifier + ' ' + identifier +
              "] >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return std::move(bytes_);
}

std::string PdfTextString(std::u16string_view text) {
    std::string out = "<FEFF";
    for (const char16_t unit : text)
        AppendHex(out, unit, 4);
    out.push_back('>');
    return out;
}

}  // namespace emission::report
