#pragma once

#include <QString>
#include <filesystem>

#include "exchange/line_file_writer.h"

namespace emission::ui {

// A file name as the user chose or typed it, in the file system's own encoding.
std::filesystem::path NativePath(const QString& name);

// What the default error box says of a file that cannot be written: the error's own text, the
// step, the file with its full path and the reason.
QString FileWriteErrorText(const FileWriteError& error);

}  // namespace emission::ui
