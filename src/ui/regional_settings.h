#pragma once

#include <QLocale>

namespace emission::ui {

// The decimal separator of the regional settings as the core uses it: the first byte of the
// locale's separator in code page 936, "." when the locale gives none.
char DecimalSeparatorOf(const QLocale& locale);

}  // namespace emission::ui
