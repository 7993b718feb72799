#include "ui/gbk_text.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace emission::ui {

// One converter of each direction per thread: opening the code page's converter costs more than
// converting a cell's text, and a grid converts every cell it paints. Each conversion starts from
// a cleared state, as with a new converter.

namespace {

QStringDecoder& ClearedDecoder() {
    thread_local QStringDecoder decoder("GBK");
    decoder.resetState();
    return decoder;
}

QByteArrayView View(std::string_view bytes) {
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QString DecodeGbk(std::string_view bytes) {
    QStringDecoder& decoder = ClearedDecoder();
    QString text = decoder.decode(View(bytes));
    // A lead byte at the very end waits in the converter for its second byte. A line break, which
    // completes no character, makes the converter give it out as undecodable; the break is dropped.
    QString held = decoder.decode(QByteArrayView("\n", 1));
    held.chop(1);
    return text + held;
}

std::string EncodeGbk(const QString& text) {
    // The converter writes "?" for every character the code page lacks.
    thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace emission::ui
