#include "exchange/temporary_file_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

namespace emission {

namespace {

constexpr std::string_view kStart = ".export-", kEnd = ".tmp";
constexpr std::string_view kExportStart = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA\r\n";
constexpr std::string_view kReportStart = "%PDF-";
static_assert(kExportStart.size() == kExportStartBytes);

bool AllHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string TemporaryFileName(unsigned long process, unsigned number) {
    char name[48];
    std::snprintf(name, sizeof name, ".export-%lu-%08x.tmp", process, number);
    return name;
}

unsigned NextTemporaryNameNumber() {
    thread_local std::mt19937 random(std::random_device{}());
    return static_cast<unsigned>(random());
}

std::optional<long> TemporaryFileProcess(std::string_view name) {
    if (!name.starts_with(kStart) || !name.ends_with(kEnd))
        return std::nullopt;
    name = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    if (name.size() == 8 && AllHex(name))
        return -1;
    const std::size_t dash = name.find('-');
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
    return kExportStart.starts_with(start) || start.starts_with(kReportStart) || kReportStart.starts_with(start);
}

}  // namespace emission
