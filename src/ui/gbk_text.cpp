#include "ui/gbk_text.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace emission::ui {

// One converter of each direction per thread: opening the code page's converter costs more than
// converting a cell's text, and a grid converts every cell it paints. Each conversion starts from
// a cleared state, as with a new converter.

QString DecodeGbk(std::string_view bytes) {
    thread_local QStringDecoder decoder("GBK");
    decoder.resetState();
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EncodeGbk(const QString& text) {
    // The converter writes "?" for every character the code page lacks.
    thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace emission::ui
