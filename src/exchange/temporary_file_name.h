#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The names and contents by which the careful file writers (the single-file writer,
// line_file_writer.h, and emission-batch's commit of result files) know their own files again:
// temporary files that a killed run left behind, and whether a copy left beside a file is whole.
namespace emission {

// ".export-<process id>-<number as 8 hex digits>.tmp", or with another ending (`end`) for another
// kind of a writer's own file.
std::string TemporaryFileName(unsigned long process, unsigned number, std::string_view end = ".tmp");

// A random number for a new temporary file's name: seeded once per thread, since seeding costs far
// more than a number and a name that is taken only means another attempt.
unsigned NextTemporaryNameNumber();

// The process that a writer's temporary file of this name (with this ending) belongs to; -1 for
// the older form ".export-<8 hex digits>.tmp", which names no process; nothing for any other name.
std::optional<long> TemporaryFileProcess(std::string_view name, std::string_view end = ".tmp");

// How many first bytes of a file BeginsAsWrittenFile looks at.
inline constexpr std::size_t kExportStartBytes = 12;

// The first line of emission-batch's commit journals, which the careful writer writes as any file.
inline constexpr std::string_view kCommitJournalHeading = "emission-batch commit journal";

// Whether `start`, the first bytes of a file (up to kExportStartBytes, fewer where the file is
// shorter), are how every file of the writers begins: an export text with "试验数据：" in code
// page 936 and CR LF, a test report with a PDF's header "%PDF-", or a commit journal.
bool BeginsAsWrittenFile(std::string_view start);

// Whether `contents` are a whole file as the writers write it, not one cut short: a PDF document
// that ends with its "%%EOF" line; an export text with every line of both sheets; any other text
// (the saved test data) not empty and ending with CR LF.
bool IsWholeWrittenFile(std::string_view contents);

// Whether the file holds a whole file as the writers write it (IsWholeWrittenFile); a file that
// cannot be read counts as whole, so that nothing is removed unseen.
bool HoldsWholeWrittenFile(const std::filesystem::path& file);

}  // namespace emission
