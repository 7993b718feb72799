#include "exchange/import_columns.h"

#include <cstddef>

namespace emission {

namespace {

constexpr std::size_t kNoName = ImportHeaders.size();

// The entry of ImportHeaders whose name ends in each byte value, or kNoName. No two names end in
// the same byte, so a field's last byte names the one name it may end with.
constexpr std::array<std::size_t, 256> NamesByLastByte() {
    std::array<std::size_t, 256> entries{};
    entries.fill(kNoName);
    for (std::size_t entry = 0; entry < ImportHeaders.size(); ++entry) {
        const auto last = static_cast<unsigned char>(ImportHeaders[entry].back());
        if (entries[last] != kNoName)
            throw "two import names end in the same byte";  // stops the compilation
        entries[last] = entry;
    }
    return entries;
}

constexpr std::array<std::size_t, 256> kNameByLastByte = NamesByLastByte();

}  // namespace

// A name followed at once by a tab lies wholly inside the field that this tab closes, as its end,
// since no name holds a tab. So the first occurrence of a name is found in the first closed field
// that ends with it, and the field's number is the count of tabs before the occurrence: one pass
// over the fields finds every name, and each field is compared only with the name that ends in
// its last byte.
ImportColumns FindImportColumns(std::string_view headingLine) {
    ImportColumns columns{};
    std::array<bool, kImportedRowCount> found{};
    std::size_t missing = ImportHeaders.size();
    for (int column = 0; missing > 0; ++column) {
        const auto tab = headingLine.find('\t');
        if (tab == std::string_view::npos)
            break;
        const std::string_view field = headingLine.substr(0, tab);
        if (!field.empty()) {
            const std::size_t entry = kNameByLastByte[static_cast<unsigned char>(field.back())];
            if (entry != kNoName && !found[entry] && field.ends_with(ImportHeaders[entry])) {
                columns[entry] = column;
                found[entry] = true;
                --missing;
            }
        }
        headingLine.remove_prefix(tab + 1);
    }
    return columns;
}

}  // namespace emission
