#pragma once

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core_errors.h"
#include "sheets/workbook.h"

namespace emission {

// The import file cannot be read or lacks a line it needs. A front end answers it with its fixed
// notice; the text here only tells the cause. Where the system refused the file (it cannot
// be opened or read, is no regular file, or memory ran short) `reason` says why; it is empty where
// the contents are at fault.
class ImportFailure : public FileError {
public:
    explicit ImportFailure(const std::string& what, std::error_code reason = {})
        : FileError(what), reason_(reason) {}

    std::error_code reason() const { return reason_; }

private:
    std::error_code reason_;
};

// Fills rows 1 to 9 of the test-data sheet, columns 1 to ModeCount, from a tab-separated text:
// line 1 names the columns, line 2 is passed over, lines 3 to ModeCount + 2 hold the modes.
// Fields are copied unchanged. Only those lines are read, however long the text is. Every
// line is read before the first cell is written, so a failure leaves the sheet as it was.
void ImportTestData(Workbook& book, std::istream& text);

// The same from a file, opened for reading only and without waiting: anything but a regular file
// (a named pipe, a device, a socket, a folder) is an ImportFailure and changes nothing.
void ImportTestData(Workbook& book, const std::filesystem::path& file);

}  // namespace emission
