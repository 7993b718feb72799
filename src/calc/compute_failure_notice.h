#pragma once

#include <string_view>

namespace emission {

// The message that answers every failed compute run, title and text in code page 936: 错误:
// (error) and 请确认数据的准确性！ (check the data) and 请重新输入数据. (enter the data again),
// the two lines joined by a carriage return alone.
inline constexpr std::string_view kComputeFailureTitle = "\xB4\xED\xCE\xF3:";
inline constexpr std::string_view kComputeFailureText =
    "\xC7\xEB\xC8\xB7\xC8\xCF\xCA\xFD\xBE\xDD\xB5\xC4\xD7\xBC\xC8\xB7\xD0\xD4\xA3\xA1\r"
    "\xC7\xEB\xD6\xD8\xD0\xC2\xCA\xE4\xC8\xEB\xCA\xFD\xBE\xDD.";

}  // namespace emission
