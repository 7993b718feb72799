#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace emission {

// Picks fields of tab-separated lines, in one pass over each line: fields[k] becomes field
// indexes[k] (from 0), the text that a tab closes after that many earlier tabs. The text after
// the last tab is never a field, so an index past the last closed field gives the empty text.
// Indexes may come in any order and repeat; they are put in order once for all lines.
class TabFieldPicker {
public:
    explicit TabFieldPicker(std::span<const int> indexes);

    // `fields` holds one entry for each index.
    void pick(std::string_view line, std::span<std::string_view> fields) const;

private:
    struct Wanted {
        int index;
        std::size_t entry;  // into `fields`
    };
    std::vector<Wanted> wanted_;  // by rising index
};

}  // namespace emission
