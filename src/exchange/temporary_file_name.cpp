/*
 * Makes names for temporary files, recognises them later, and judges by a file's bytes whether it
 * is complete. TemporaryFileProcess takes apart what TemporaryFileName builds, so the two must
 * change together and be given the same ending. BeginsAsWrittenFile needs only the first bytes,
 * while HoldsWholeWrittenFile reads the entire file into memory for IsWholeWrittenFile.
 */
#include "exchange/temporary_file_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <fstream>
#include <iterator>
#include <random>

#include "sheets/sheet_layout.h"

namespace emission {

namespace {

constexpr std::string_view kStart = ".export-";
constexpr std::string_view kExportStart = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA\r\n";
constexpr std::string_view kReportStart = "%PDF-";
// Ten title bytes and CR LF make 12, so a full-length start covers the whole title line.
static_assert(kExportStart.size() == kExportStartBytes);

constexpr std::string_view kCrLf = "\r\n";
// Lines of an export text: its title, the test-data rows, the result title, result rows 1 on.
constexpr std::size_t kExportLines = 1 + kDataSheetRows + 1 + (kResultSheetRows - 1);

bool AllHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string TemporaryFileName(unsigned long process, unsigned number, std::string_view end) {
    char name[48];
    std::snprintf(name, sizeof name, ".export-%lu-%08x", process, number);
    return name + std::string(end);
}

unsigned NextTemporaryNameNumber() {
    thread_local std::mt19937 random(std::random_device{}());
    return static_cast<unsigned>(random());
}

std::optional<long> TemporaryFileProcess(std::string_view name, std::string_view end) {
    // The length test keeps the start and the ending from overlapping in a short name.
    if (name.size() < kStart.size() + end.size() || !name.starts_with(kStart) || !name.ends_with(end))
        return std::nullopt;
    name = name.substr(kStart.size(), name.size() - kStart.size() - end.size());
    if (name.size() == 8 && AllHex(name))
        return -1;
    const std::size_t dash = name.find('-');
    // In "1234-000000ab" the dash is at 4, and 13 - 4 - 1 leaves the 8 hex digits.
    if (dash == std::string_view::npos || dash == 0 || dash > 10 || name.size() - dash - 1 != 8 ||
        !AllHex(name.substr(dash + 1)))
        return std::nullopt;
    long process = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        process = process * 10 + (c - '0');
    }
    return process;
}

bool BeginsAsWrittenFile(std::string_view start) {
    // The PDF header is shorter than 12 bytes, so it is compared both ways: a longer start must
    // begin with it, a shorter one such as "%PD" must be its beginning. An empty start matches
    // too.
    return kExportStart.starts_with(start) || start.starts_with(kReportStart) || kReportStart.starts_with(start) ||
           kCommitJournalHeading.substr(0, kExportStartBytes).starts_with(start);
}

bool IsWholeWrittenFile(std::string_view contents) {
    if (contents.starts_with(kReportStart)) {
        const std::size_t end = contents.find_last_not_of("\r\n");
        return end != std::string_view::npos && contents.substr(0, end + 1).ends_with("%%EOF");
    }
    // Empty contents fail here as well.
    if (!contents.ends_with(kCrLf))
        return false;
    if (!contents.starts_with(kExportStart))
        return true;
    std::size_t lines = 0;
    for (std::size_t at = contents.find(kCrLf); at != std::string_view::npos; at = contents.find(kCrLf, at + 2))
        ++lines;
    // The title's own CR LF counts as one of the lines; a surplus line fails just as a missing one
    // does.
    return lines == kExportLines;
}

bool HoldsWholeWrittenFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return true;
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return in.bad() || IsWholeWrittenFile(contents);
}

}  // namespace emission
