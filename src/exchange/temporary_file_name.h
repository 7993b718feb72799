#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The names and first bytes by which the careful file writers (the single-file writer,
// line_file_writer.h, and emission-batch's commit of result files) know their own temporary
// files again, for removing those that a killed run left behind.
namespace emission {

// ".export-<process id>-<number as 8 hex digits>.tmp".
std::string TemporaryFileName(unsigned long process, unsigned number);

// A random number for a new temporary file's name: seeded once per thread, since seeding costs far
// more than a number and a name that is taken only means another attempt.
unsigned NextTemporaryNameNumber();

// The process that a writer's temporary file of this name belongs to; -1 for the older form
// ".export-<8 hex digits>.tmp", which names no process; nothing for any other name.
std::optional<long> TemporaryFileProcess(std::string_view name);

// How many first bytes of a file BeginsAsWrittenFile looks at.
inline constexpr std::size_t kExportStartBytes = 12;

// Whether `start`, the first bytes of a file (up to kExportStartBytes, fewer where the file is
// shorter), are how every file of the writers begins: an export text with "试验数据：" in code
// page 936 and CR LF, or a test report with a PDF's header "%PDF-".
bool BeginsAsWrittenFile(std::string_view start);

}  // namespace emission
