/*
 * Builds the parts of an embedded PDF font from a face and the glyphs used, and keeps finished
 * fonts for reuse. EmbedFont turns the glyphs into a text key and looks it up; on a miss, MakeFont
 * subsets the face with HarfBuzz and derives the code map, widths and character map. Codes in the
 * PDF remain the original glyph numbers although the subset may number its glyphs differently, so
 * the code map has to come from the same plan as the subset. The cache is shared between threads
 * under a mutex, which is not held while a font is made.
 */
#include "report/pdf_font_embedding.h"

#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "report/pdf_file.h"

namespace emission::report {

namespace {

// The character as UTF-16, big-endian, in hexadecimal.
void AppendUtf16Hex(std::string& out, char32_t character) {
    if (character < 0x10000) {
        AppendHex(out, character, 4);
        return;
    }
    // Characters above U+FFFF become a surrogate pair: U+1F600 leaves the offset 0xF600, which
    // gives D83D and DE00.
    const char32_t offset = character - 0x10000;
    AppendHex(out, 0xD800 + (offset >> 10), 4);
    AppendHex(out, 0xDC00 + (offset & 0x3FF), 4);
}

// A subset's tag: six capitals that differ with the glyphs, so that two subsets of one face in
// a viewer's memory are told apart.
std::string Tag(std::string_view key) {
    // The hash depends on the glyph list alone, so the same glyphs give the same tag on every run.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : key)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag.push_back(static_cast<char>('A' + hash % 26));
    return tag;
}

// Groups consecutive glyph numbers into runs, each written as its first glyph and a list of widths
// in thousandths of an em. Glyphs 3, 4 and 7 with widths of 0.5, 0.5 and 0.6 em give "[3 [500 500]
// 7 [600]]". This relies on the map being sorted by glyph.
std::string Widths(const PdfFace& face, const std::map<unsigned, char32_t>& glyphs) {
    std::string widths = "[";
    unsigned next = 0;
    bool open = false;
    for (const auto& [glyph, character] : glyphs) {
        if (!open || glyph != next) {
            if (open)
                widths += "] ";
            widths += std::to_string(glyph);
            widths += " [";
            open = true;
        } else {
            widths.push_back(' ');
        }
        AppendPdfNumber(widths, face.advance(glyph) * 1000);
        next = glyph + 1;
    }
    if (open)
        widths.push_back(']');
    widths.push_back(']');
    return widths;
}

// The empty box of a character that no face has stands for none: copying it gives nothing.
std::string ToUnicode(const std::map<unsigned, char32_t>& glyphs) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred mappings to a block.
    auto entry = glyphs.upper_bound(0);
    // The walk starts behind glyph 0. The count has to be written before its block, so it is taken
    // first: 250 mappings give blocks of 100, 100 and 50.
    while (entry != glyphs.end()) {
        std::size_t count = 0;
        for (auto it = entry; it != glyphs.end() && count < 100; ++it)
            ++count;
        cmap += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = 0; i < count; ++i, ++entry) {
            cmap.push_back('<');
            AppendHex(cmap, entry->first, 4);
            cmap += "> <";
            AppendUtf16Hex(cmap, entry->second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return Deflate(cmap);
}

std::shared_ptr<const EmbeddedFont> MakeFont(const PdfFace& face, const std::map<unsigned, char32_t>& glyphs,
                                             std::string_view glyphList) {
    const HbSubsetInput input(hb_subset_input_create_or_fail());
    if (!input)
        throw std::bad_alloc();
    // Keeps the outline of glyph 0, which would otherwise be emptied, so that a character without
    // a glyph still shows as a box.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    for (const auto& [glyph, character] : glyphs)
        hb_set_add(glyphSet, glyph);
    // The PDF places the glyphs itself: the tables for shaping text are not needed.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F')})
        hb_set_add(dropped, tag);
    const HbSubsetPlan plan(hb_subset_plan_create_or_fail(face.face(), input.get()));
    if (!plan)
        throw std::bad_alloc();
    // The faces were read whole before; a few hundred glyphs of one fail only where the subset
    // cannot get memory.
    const HbFace subset(hb_subset_plan_execute_or_fail(plan.get()));
    if (!subset)
        throw std::bad_alloc();
    const HbBlob file(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(file.get(), &length);

    const hb_map_t* newGlyphs = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    const unsigned highest = glyphs.empty() ? 0 : glyphs.rbegin()->first;
    // Two bytes per code, from 0 to the highest glyph used: glyph 300 sits at bytes 600 and 601 of
    // 602. Codes not in use keep zero and so lead to glyph 0.
    std::string map(2 * (static_cast<std::size_t>(highest) + 1), '\0');
    for (const auto& [glyph, character] : glyphs) {
        const hb_codepoint_t mapped = hb_map_get(newGlyphs, glyph);
        const unsigned target = mapped == HB_MAP_VALUE_INVALID ? 0 : mapped;
        map[2 * glyph] = static_cast<char>(target >> 8);
        map[2 * glyph + 1] = static_cast<char>(target & 0xFF);
    }

    auto font = std::make_shared<EmbeddedFont>();
    font->baseFont = Tag(glyphList) + '+' + face.postScriptName();
    font->fontFile = Deflate(std::string_view(data, length));
    font->fontFileLength = length;
    font->codeToGlyphMap = Deflate(map);
    font->widths = Widths(face, glyphs);
    font->toUnicode = ToUnicode(glyphs);
    return font;
}

}  // namespace

std::shared_ptr<const EmbeddedFont> EmbedFont(const PdfFace& face, const std::map<unsigned, char32_t>& glyphs) {
    // The characters belong in the key beside the glyphs, because the same glyphs standing for
    // other characters need another toUnicode map. Glyph 36 for "A" is written as "36:65 ".
    std::string glyphList;
    for (const auto& [glyph, character] : glyphs) {
        glyphList += std::to_string(glyph);
        glyphList.push_back(':');
        glyphList += std::to_string(static_cast<std::uint32_t>(character));
        glyphList.push_back(' ');
    }
    // The face counts by its address, so a face must stay alive and in place as long as the cache
    // may hold its fonts.
    std::pair<const PdfFace*, std::string> key(&face, glyphList);
    static std::mutex guard;
    static std::map<std::pair<const PdfFace*, std::string>, std::shared_ptr<const EmbeddedFont>> kept;
    constexpr std::size_t kKept = 32;
    {
        const std::lock_guard lock(guard);
        if (const auto found = kept.find(key); found != kept.end())
            return found->second;
    }
    // Made outside the lock so that other threads can go on. Two threads may then make the same
    // font; emplace keeps the first, and the second thread returns its own equal one.
    std::shared_ptr<const EmbeddedFont> font = MakeFont(face, glyphs, glyphList);
    const std::lock_guard lock(guard);
    // A full cache is emptied as a whole. Fonts still held by a document live on through their
    // shared pointers.
    if (kept.size() >= kKept)
        kept.clear();
    kept.emplace(std::move(key), font);
    return font;
}

}  // namespace emission::report
