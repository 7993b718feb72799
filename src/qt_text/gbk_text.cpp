#include "qt_text/gbk_text.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace emission {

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

QString DecodeGbkStart(std::string_view bytes, std::size_t maxBytes) {
    if (bytes.size() <= maxBytes)
        return DecodeGbk(bytes);
    // The converter holds back a character whose second byte lies past the cut.
    return ClearedDecoder().decode(View(bytes.substr(0, maxBytes)));
}

std::string EncodeGbk(const QString& text) {
    // The converter writes "?" for every character the code page lacks.
    thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    // Piece by piece straight into the result, so a huge text (a clipboard of many megabytes) is
    // held once more in code page 936 and not twice. The reserved room beyond what the bytes take
    // is never touched.
    constexpr qsizetype kPieceLength = 16 * 1024;
    thread_local std::string piece(static_cast<std::size_t>(encoder.requiredSpace(kPieceLength)), '\0');
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(encoder.requiredSpace(text.size())));
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(kPieceLength, text.size() - at);
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            --length;  // a pair of surrogates stays in one piece
        const char* end = encoder.appendToBuffer(piece.data(), QStringView(text).sliced(at, length));
        bytes.append(piece.data(), static_cast<std::size_t>(end - piece.data()));
        at += length;
    }
    return bytes;
}

}  // namespace emission
