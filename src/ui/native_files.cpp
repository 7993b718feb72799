#include "ui/native_files.h"

#include <QFile>

namespace emission::ui {

std::filesystem::path NativePath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// The file name is in the file system's encoding and the reason in the locale's, both the local
// 8-bit encoding here.
QString FileWriteErrorText(const FileWriteError& error) { return QString::fromLocal8Bit(error.what()); }

}  // namespace emission::ui
