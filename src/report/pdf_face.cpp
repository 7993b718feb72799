/*
 * Turns font files and the in-memory copy of the report's face into the faces that the PDF is
 * drawn from. PdfFaces() builds the shared list once, passing each source through PdfFace::Load,
 * which reads the metrics a single time and stores them in ems. A source without a usable face
 * gives a null pointer that is dropped from the list, while a shortage of memory throws and leaves
 * the list unmade.
 */
#include "report/pdf_face.h"

#include <hb-ot.h>
#include <unistd.h>

#include <QString>
#include <new>
#include <optional>

#include "report/report_face.h"

namespace emission::report {

namespace {

// A PostScript name as a PDF name may hold it: letters, digits and hyphens.
std::string PostScriptName(hb_face_t* face) {
    // A name longer than the buffer is cut short, and one with no permitted character left becomes
    // "Face", so the result is never empty.
    char name[128];
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    std::string kept;
    for (unsigned i = 0; i < size && name[i] != '\0'; ++i)
        if ((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z') ||
            (name[i] >= '0' && name[i] <= '9') || name[i] == '-')
            kept.push_back(name[i]);
    return kept.empty() ? std::string("Face") : kept;
}

// Font tables are big-endian, and the cast through 16 bits restores the sign: bytes FF 38 make
// 0xFF38, which reads as -200.
double SignedWord(const char* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                                static_cast<unsigned char>(bytes[1])));
}

std::unique_ptr<PdfFace> LoadFile(const QString& family) {
    const std::optional<FaceFile> file = FindFaceFile(family);
    if (!file)
        return nullptr;
    HbBlob blob(hb_blob_create_from_file_or_fail(file->path.c_str()));
    if (!blob) {
        // A file that may be read and still cannot be mapped or read whole: memory ran short.
        if (::access(file->path.c_str(), R_OK) == 0)
            throw std::bad_alloc();
        return nullptr;
    }
    return PdfFace::Load(std::move(blob), file->index);
}

}  // namespace

std::unique_ptr<PdfFace> PdfFace::Load(HbBlob file, unsigned index) {
    std::unique_ptr<PdfFace> loaded(new PdfFace);
    PdfFace& face = *loaded;
    // HarfBuzz gives its empty objects where it cannot get the memory for new ones.
    face.face_.reset(hb_face_create(file.get(), index));
    if (face.face_.get() == hb_face_get_empty())
        throw std::bad_alloc();
    // HarfBuzz makes a face object even from bytes that are no font, so a glyph count of zero is
    // what reveals them.
    if (hb_face_get_glyph_count(face.face_.get()) == 0)
        return nullptr;
    face.file_ = std::move(file);
    face.unitsPerEm_ = hb_face_get_upem(face.face_.get());
    face.font_.reset(hb_font_create(face.face_.get()));
    if (face.font_.get() == hb_font_get_empty())
        throw std::bad_alloc();
    // With the scale equal to the units per em, HarfBuzz answers in font units, and dividing by
    // unitsPerEm_ gives ems: 500 of 1000 units is 0.5.
    const int scale = static_cast<int>(face.unitsPerEm_);
    hb_font_set_scale(face.font_.get(), scale, scale);
    hb_font_make_immutable(face.font_.get());
    face.postScriptName_ = PostScriptName(face.face_.get());

    hb_font_extents_t extents{};
    hb_font_get_h_extents(face.font_.get(), &extents);
    face.ascent_ = extents.ascender / face.unitsPerEm_;
    face.descent_ = -extents.descender / face.unitsPerEm_;
    hb_position_t capHeight = 0;
    face.capHeight_ = hb_ot_metrics_get_position(face.font_.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)
                          ? capHeight / face.unitsPerEm_
                          : face.ascent_ * 0.7;
    // The 'head' table's box of all glyphs: xMin, yMin, xMax, yMax at bytes 36 to 43.
    const HbBlob head(hb_face_reference_table(face.face_.get(), HB_TAG('h', 'e', 'a', 'd')));
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(head.get(), &length);
    // A shorter or absent table leaves the box at its initial zeros.
    if (length >= 44)
        for (int i = 0; i < 4; ++i)
            face.boundingBox_[static_cast<std::size_t>(i)] = SignedWord(bytes + 36 + 2 * i) / face.unitsPerEm_;
    return loaded;
}

unsigned PdfFace::glyph(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_.get(), character, &glyph) ? glyph : 0;
}

double PdfFace::advance(unsigned glyph) const {
    return hb_font_get_glyph_h_advance(font_.get(), glyph) / unitsPerEm_;
}

const std::vector<std::unique_ptr<PdfFace>>& PdfFaces() {
    static const std::vector<std::unique_ptr<PdfFace>> faces = [] {
        std::vector<std::unique_ptr<PdfFace>> made;
        const QByteArray& copy = ReportFaceCopy();
        if (!copy.isEmpty()) {
            // The read-only mode makes the blob borrow the bytes instead of copying them, so the
            // array must outlive the faces.
            HbBlob blob(hb_blob_create_or_fail(copy.constData(), static_cast<unsigned>(copy.size()),
                                               HB_MEMORY_MODE_READONLY, nullptr, nullptr));
            if (!blob)
                throw std::bad_alloc();
            made.push_back(PdfFace::Load(std::move(blob), 0));
        }
        made.push_back(LoadFile(kWholeFamily));
        made.push_back(LoadFile(kFallbackFamily));
        // Erasing keeps the order, which sets the preference between faces, and lets callers use
        // the entries without null checks.
        std::erase(made, nullptr);
        return made;
    }();
    return faces;
}

}  // namespace emission::report
