#include "report/report_face.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QByteArray>
#include <QFontDatabase>
#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "report/harfbuzz_handles.h"

namespace emission::report {

namespace {

// The copy's family, so that Qt tells it from the whole face; its PostScript name, which the PDF
// shows as the font's name, stays the whole face's.
constexpr std::u16string_view kCopyFamily = u"WenQuanYi Zen Hei Report";
constexpr std::u16string_view kCopyPostScriptName = u"WenQuanYiZenHei";

// The characters of the report's own texts besides ASCII: captions, headings, verdicts, units,
// the charts' texts. One missing here is drawn from the whole face, correctly but slower (the
// document then embeds both faces).
constexpr std::u16string_view kReportCharacters =
    u"…℃≤（），：不与中人件份位值入共况准分判加动单压发号各合告员图圆型基备定对工布干度式循态怠报据排"
    u"放数文日时是期未机权果染标格欧比气污注浓湿燃物献环的目积稳第算系结编色荷计试负贡超转输速间限面页"
    u"项颜额验";

}  // namespace

std::optional<FaceFile> FindFaceFile(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        throw std::bad_alloc();
    const QByteArray familyBytes = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyBytes.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (result == FcResultOutOfMemory)
        throw std::bad_alloc();
    if (match == nullptr)
        return std::nullopt;
    std::optional<FaceFile> file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily)) == family &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
        file = FaceFile{reinterpret_cast<const char*>(path), static_cast<unsigned>(index)};
    FcPatternDestroy(match);
    return file;
}

namespace {

void AppendBigEndian(std::string& bytes, unsigned value) {
    bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
    bytes.push_back(static_cast<char>(value & 0xFF));
}

// A 'name' table with the copy's family, style, full name and PostScript name (Windows, Unicode,
// US English), as fontconfig and FreeType read them.
std::string NameTable() {
    const std::array<std::pair<unsigned, std::u16string_view>, 4> names{
        {{1, kCopyFamily}, {2, u"Regular"}, {4, kCopyFamily}, {6, kCopyPostScriptName}}};
    std::string table, strings;
    AppendBigEndian(table, 0);  // format
    AppendBigEndian(table, names.size());
    AppendBigEndian(table, 6 + 12 * names.size());
    for (const auto& [id, name] : names) {
        for (unsigned field : {3u, 1u, 0x409u, id, static_cast<unsigned>(2 * name.size()),
                               static_cast<unsigned>(strings.size())})
            AppendBigEndian(table, field);
        for (const char16_t unit : name)
            AppendBigEndian(strings, unit);
    }
    return table + strings;
}

// The copy of the whole face with only the report's characters mapped and its own names, as a
// font file; empty where the face's file cannot be read. Memory that runs short (HarfBuzz then
// gives no object, or its empty one) throws std::bad_alloc: a copy left out would change the
// report's bytes.
QByteArray CopyOfFace(const FaceFile& file) {
    const HbBlob wholeBlob(hb_blob_create_from_file_or_fail(file.path.c_str()));
    if (!wholeBlob) {
        if (::access(file.path.c_str(), R_OK) == 0)  // readable, so it could not be mapped or read whole
            throw std::bad_alloc();
        return {};
    }
    const HbFace whole(hb_face_create(wholeBlob.get(), file.index));
    const HbSubsetInput input(hb_subset_input_create_or_fail());
    if (whole.get() == hb_face_get_empty() || !input)
        throw std::bad_alloc();
    // The empty box that stands for a character no face has keeps its outline.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    hb_set_add_range(unicodes, 0x20, 0x7E);
    hb_set_add_range(unicodes, 0xA0, 0xFF);
    hb_set_add_range(unicodes, 0xFF01, 0xFF5E);
    for (const char16_t character : kReportCharacters)
        hb_set_add(unicodes, character);
    // The subsetter fails on an installed face only where it cannot get memory.
    const HbFace subsetBuilder(hb_subset_or_fail(whole.get(), input.get()));
    if (!subsetBuilder)
        throw std::bad_alloc();
    // Read back as a font file, whose tables can be listed.
    const HbBlob subsetBlob(hb_face_reference_blob(subsetBuilder.get()));
    const HbFace subset(hb_face_create(subsetBlob.get(), 0));
    if (hb_blob_get_length(subsetBlob.get()) == 0 || subset.get() == hb_face_get_empty())
        throw std::bad_alloc();

    const HbFace copy(hb_face_builder_create());
    std::vector<hb_tag_t> tags(hb_face_get_table_tags(subset.get(), 0, nullptr, nullptr));
    unsigned count = static_cast<unsigned>(tags.size());
    hb_face_get_table_tags(subset.get(), 0, &count, tags.data());
    for (const hb_tag_t tag : tags)
        if (tag != HB_TAG('n', 'a', 'm', 'e')) {
            const HbBlob table(hb_face_reference_table(subset.get(), tag));
            hb_face_builder_add_table(copy.get(), tag, table.get());
        }
    const std::string names = NameTable();
    const HbBlob nameTable(hb_blob_create(names.data(), static_cast<unsigned>(names.size()), HB_MEMORY_MODE_DUPLICATE,
                                        nullptr, nullptr));
    hb_face_builder_add_table(copy.get(), HB_TAG('n', 'a', 'm', 'e'), nameTable.get());
    const HbBlob bytes(hb_face_reference_blob(copy.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    if (length == 0 || hb_blob_get_length(nameTable.get()) == 0)
        throw std::bad_alloc();
    return QByteArray(data, static_cast<qsizetype>(length));
}

QStringList MakeFamilies() {
    QStringList families{kWholeFamily, kFallbackFamily};
    const QByteArray& copy = ReportFaceCopy();
    if (copy.isEmpty())
        return families;
    const QString copyFamily = QStringView(kCopyFamily.data(), static_cast<qsizetype>(kCopyFamily.size())).toString();
    const int id = QFontDatabase::addApplicationFontFromData(copy);
    if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(copyFamily))
        families.prepend(copyFamily);
    return families;
}

}  // namespace

const QByteArray& ReportFaceCopy() {
    static const QByteArray copy = [] {
        const std::optional<FaceFile> file = FindFaceFile(kWholeFamily);
        return file ? CopyOfFace(*file) : QByteArray();
    }();
    return copy;
}

QStringList ReportFamilies() {
    static const QStringList families = MakeFamilies();
    return families;
}

}  // namespace emission::report
