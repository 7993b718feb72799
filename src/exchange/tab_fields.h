#pragma once

#include <string_view>

namespace emission {

// Field `index` (from 0) of a tab-separated line: the text that a tab closes after `index`
// earlier tabs. The text after the last tab is never a field, so a line with fewer than
// index + 1 tabs gives the empty text.
std::string_view TabField(std::string_view line, int index);

}  // namespace emission
