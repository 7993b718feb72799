#pragma once

#include <filesystem>

namespace emission {

// The export file for the name the user entered: the name with ".txt" appended and nothing
// else (no trimming; "result.txt" becomes "result.txt.txt"), made absolute against the current
// directory when it names no folder or a relative one.
std::filesystem::path ExportFilePath(std::filesystem::path enteredName);

}  // namespace emission
