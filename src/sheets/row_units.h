#pragma once

#include <array>
#include <string_view>

namespace emission {

// The unit of each row's quantity, code page 936 ("\xA1\xE6" is ℃): the test-data rows 1 to 10 and
// the result rows 1 to 22, row 1 first. The humidity terms, the NOx correction terms and the
// factors carry none of their own (empty).
inline constexpr std::array<std::string_view, 10> kDataRowUnits{
    "kg/h", "kg/h", "\xA1\xE6", "mbar", "%", "ppm", "ppm", "ppm", "kW", ""};
inline constexpr std::array<std::string_view, 22> kResultRowUnits{
    "kg/h", "kPa", "", "", "kg/h", "ppm", "ppm", "ppm", "g/h", "g/h", "", "", "", "g/h",
    "g/h", "g/h", "g/h", "g/h", "g/h", "g/h", "kW", "kW"};

}  // namespace emission
