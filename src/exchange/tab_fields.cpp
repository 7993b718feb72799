#include "exchange/tab_fields.h"

#include <algorithm>

namespace emission {

void TabFields(std::string_view line, std::span<const int> indexes, std::span<std::string_view> fields) {
    std::fill(fields.begin(), fields.end(), std::string_view());
    if (indexes.empty())
        return;
    const int last = *std::max_element(indexes.begin(), indexes.end());
    for (int index = 0; index <= last; ++index) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            return;  // this field and all after it are unclosed
        for (std::size_t k = 0; k < indexes.size(); ++k) {
            if (indexes[k] == index)
                fields[k] = line.substr(0, tab);
        }
        line.remove_prefix(tab + 1);
    }
}

}  // namespace emission
