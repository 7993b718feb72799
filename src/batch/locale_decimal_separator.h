#pragma once

namespace emission::batch {

// The decimal separator of the user's regional settings, as the window takes it: the numeric
// locale that LC_ALL, LC_NUMERIC or LANG names, its separator's first byte in code page 936, and
// "." when the locale gives none. A locale that is not installed counts as the C locale.
// Leaves the process's locale as it found it; to be called before other threads start. On Windows
// the separator of the user's regional settings instead, its first byte in code page 936.
char LocaleDecimalSeparator();

}  // namespace emission::batch
