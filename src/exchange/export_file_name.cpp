/*
 * Builds the absolute path of an export from the entered name.
 */
#include "exchange/export_file_name.h"

namespace emission {

std::filesystem::path ExportFilePath(std::filesystem::path enteredName) {
    // += appends plain text; /= would add a path component.
    enteredName += ".txt";
    return std::filesystem::absolute(enteredName);
}

}  // namespace emission
