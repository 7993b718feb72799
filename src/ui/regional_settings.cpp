/*
 * Encodes the locale's decimal point and keeps one byte, so a German locale gives ','.
 */
#include "ui/regional_settings.h"

#include "qt_text/gbk_text.h"

namespace emission::ui {

char DecimalSeparatorOf(const QLocale& locale) {
    const std::string separator = EncodeGbk(locale.decimalPoint());
    return separator.empty() ? '.' : separator.front();
}

}  // namespace emission::ui
