#pragma once

#include <map>
#include <memory>
#include <string>

#include "report/pdf_face.h"

namespace emission::report {

// What a PDF document needs to show glyphs of a face as a composite font whose character codes
// are the face's own glyph numbers (two bytes each, Identity-H): a subset of the face holding only
// those glyphs, the map from the codes to the subset's glyphs, the glyphs' widths and the map
// from the codes back to the characters, for copying and searching the text.
struct EmbeddedFont {
    std::string baseFont;         // the face's PostScript name behind a tag of six capitals
    std::string fontFile;         // the subset as a font file, deflated
    std::size_t fontFileLength;   // its length before deflating
    std::string codeToGlyphMap;   // deflated
    std::string widths;           // the composite font's W array
    std::string toUnicode;        // deflated CMap
};

// The font for the glyphs used (each with the character it stands for). A batch of reports uses
// the same few sets of glyphs over and over, so the latest fonts made are kept and given again.
std::shared_ptr<const EmbeddedFont> EmbedFont(const PdfFace& face, const std::map<unsigned, char32_t>& glyphs);

}  // namespace emission::report
