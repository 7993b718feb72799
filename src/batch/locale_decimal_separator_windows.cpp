/*
 * Reads the user's decimal separator from Windows as UTF-16 and converts it through UTF-8 to code
 * page 936.
 */
#include "batch/locale_decimal_separator.h"

#include <windows.h>

#include <string>

#include "batch/gbk_conversion.h"

// Windows: the user's regional settings, where the window reads them too.
namespace emission::batch {

char LocaleDecimalSeparator() {
    wchar_t separator[8]{};
    // The length counts the terminating null: "," gives 2, an empty separator 1 and a failure 0.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    if (length <= 1)
        return '.';
    char utf8[32]{};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, separator, length - 1, utf8, sizeof utf8, nullptr, nullptr);
    const std::string gbk = GbkFrom(std::string(utf8, static_cast<std::size_t>(bytes > 0 ? bytes : 0)), "UTF-8");
    return gbk.empty() ? '.' : gbk.front();
}

}  // namespace emission::batch
