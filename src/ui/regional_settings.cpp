#include "ui/regional_settings.h"

#include "ui/gbk_text.h"

namespace emission::ui {

char DecimalSeparatorOf(const QLocale& locale) {
    const std::string separator = EncodeGbk(locale.decimalPoint());
    return separator.empty() ? '.' : separator.front();
}

}  // namespace emission::ui
