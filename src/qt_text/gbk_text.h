#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace emission {

// Cell texts, the PM text and error messages are code page 936 (GBK) bytes in the core; these
// are the only conversions between them and the window's Unicode texts.
// Bytes that the code page cannot decode, a lead byte at the very end included, become the
// replacement character U+FFFD, so they show.
QString DecodeGbk(std::string_view bytes);
// The first `maxBytes` bytes decoded, as DecodeGbk does, but a two-byte character that the cut
// splits is left out rather than shown as undecodable. Only those bytes are looked at.
QString DecodeGbkStart(std::string_view bytes, std::size_t maxBytes);
// A character that code page 936 cannot hold becomes "?".
std::string EncodeGbk(const QString& text);

}  // namespace emission
