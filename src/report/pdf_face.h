#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "report/harfbuzz_handles.h"

namespace emission::report {

// A face the report's PDF draws from: the glyph of each character, the glyphs' advances and what
// the PDF's font descriptor says of the face. Read-only once made, so threads share it.
class PdfFace {
public:
    // None where the bytes hold no face with glyphs; std::bad_alloc where memory runs short.
    static std::unique_ptr<PdfFace> Load(HbBlob file, unsigned index);

    unsigned glyph(char32_t character) const;  // 0 where the face has none
    double advance(unsigned glyph) const;      // in ems

    hb_face_t* face() const { return face_.get(); }
    const std::string& postScriptName() const { return postScriptName_; }
    // In ems, upward from the baseline: the ascent above it, the descent below it (positive).
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double capHeight() const { return capHeight_; }
    const std::array<double, 4>& boundingBox() const { return boundingBox_; }  // left, bottom, right, top

private:
    PdfFace() = default;

    HbBlob file_;
    HbFace face_;
    HbFont font_;  // scaled to the face's units per em
    double unitsPerEm_ = 1000;
    std::string postScriptName_;
    double ascent_ = 0, descent_ = 0, capHeight_ = 0;
    std::array<double, 4> boundingBox_{};
};

// The faces of the report's PDF, the first that has a character drawing it: the report's copy of
// WenQuanYi Zen Hei, the whole face, DejaVu Sans; those that are found. Empty where none is.
// Made at the first call; where memory runs short for them, it throws std::bad_alloc, and the
// next call tries again.
const std::vector<std::unique_ptr<PdfFace>>& PdfFaces();

}  // namespace emission::report
