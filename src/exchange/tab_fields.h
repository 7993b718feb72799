#pragma once

#include <span>
#include <string_view>

namespace emission {

// Fields of a tab-separated line, in one pass over it: fields[k] becomes field indexes[k] (from
// 0), the text that a tab closes after that many earlier tabs. The text after the last tab is
// never a field, so an index past the last closed field gives the empty text. Indexes may come
// in any order and repeat.
void TabFields(std::string_view line, std::span<const int> indexes, std::span<std::string_view> fields);

}  // namespace emission
