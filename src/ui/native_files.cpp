#include "ui/native_files.h"

#include <QFile>

namespace emission::ui {

std::filesystem::path NativePath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString FileWriteErrorText(const FileWriteError& error) {
    return QStringLiteral("%1 \"%2\". %3")
        .arg(QLatin1String(FileWriteStepText(error.step())), QFile::decodeName(error.file().c_str()),
             QString::fromLocal8Bit(error.reason().message()));
}

}  // namespace emission::ui
