#include "exchange/import_columns.h"

#include <algorithm>
#include <string>

namespace emission {

ImportColumns FindImportColumns(std::string_view headingLine) {
    ImportColumns columns{};
    for (std::size_t entry = 0; entry < ImportHeaders.size(); ++entry) {
        const std::string closedName = std::string(ImportHeaders[entry]) + '\t';
        const auto at = headingLine.find(closedName);
        if (at != std::string_view::npos)
            columns[entry] = static_cast<int>(
                std::count(headingLine.begin(), headingLine.begin() + static_cast<std::ptrdiff_t>(at), '\t'));
    }
    return columns;
}

}  // namespace emission
