#pragma once

#include <string_view>

namespace emission {

// The notice that answers every failed import, title and text in code page 936:
// 注意： (attention) and 请注意你的数据文件是否规范！ (check whether your data file is well-formed).
inline constexpr std::string_view kImportFailureTitle = "\xD7\xA2\xD2\xE2\xA3\xBA";
inline constexpr std::string_view kImportFailureText =
    "\xC7\xEB\xD7\xA2\xD2\xE2\xC4\xE3\xB5\xC4\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xCA\xC7\xB7\xF1\xB9\xE6\xB7\xB6\xA3\xA1";

}  // namespace emission
