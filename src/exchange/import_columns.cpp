#include "exchange/import_columns.h"

namespace emission {

namespace {

// The last bytes are compared first: they tell most fields from most names without a call.
bool EndsWithName(std::string_view field, std::string_view name) {
    return !field.empty() && field.back() == name.back() && field.ends_with(name);
}

}  // namespace

// A name followed at once by a tab lies wholly inside the field that this tab closes, as its end,
// since no name holds a tab. So the first occurrence of a name is found in the first closed field
// that ends with it, and the field's number is the count of tabs before the occurrence: one pass
// over the fields finds every name.
ImportColumns FindImportColumns(std::string_view headingLine) {
    ImportColumns columns{};
    std::array<bool, kImportedRowCount> found{};
    std::size_t missing = ImportHeaders.size();
    for (int column = 0; missing > 0; ++column) {
        const auto tab = headingLine.find('\t');
        if (tab == std::string_view::npos)
            break;
        const std::string_view field = headingLine.substr(0, tab);
        for (std::size_t entry = 0; entry < ImportHeaders.size(); ++entry) {
            if (!found[entry] && EndsWithName(field, ImportHeaders[entry])) {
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
