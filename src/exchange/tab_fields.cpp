#include "exchange/tab_fields.h"

#include <algorithm>

namespace emission {

TabFieldPicker::TabFieldPicker(std::span<const int> indexes) {
    wanted_.reserve(indexes.size());
    for (std::size_t entry = 0; entry < indexes.size(); ++entry) {
        if (indexes[entry] >= 0)  // no tab closes a field before the first
            wanted_.push_back({indexes[entry], entry});
    }
    std::sort(wanted_.begin(), wanted_.end(), [](const Wanted& a, const Wanted& b) {
        return a.index != b.index ? a.index < b.index : a.entry < b.entry;
    });
}

void TabFieldPicker::pick(std::string_view line, std::span<std::string_view> fields) const {
    std::fill(fields.begin(), fields.end(), std::string_view());
    auto wanted = wanted_.begin();
    const char* const end = line.data() + line.size();
    const char* field = line.data();
    // Fields are short: a plain search for the closing tab beats a library call per field. Stops
    // at the last field wanted, or where no tab closes one any more.
    for (int index = 0; wanted != wanted_.end(); ++index) {
        const char* tab = field;
        while (tab != end && *tab != '\t')
            ++tab;
        if (tab == end)
            return;
        for (; wanted != wanted_.end() && wanted->index == index; ++wanted)
            fields[wanted->entry] = std::string_view(field, static_cast<std::size_t>(tab - field));
        field = tab + 1;
    }
}

}  // namespace emission
