#include "batch/locale_decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

#include "batch/gbk_conversion.h"

namespace emission::batch {

namespace {

// The character set in which the named locale writes its texts; the process's character
// classification is set to that locale for the look and then put back.
std::string CharacterSetOf(const std::string& localeName) {
    const std::string previous = setlocale(LC_CTYPE, nullptr);
    if (setlocale(LC_CTYPE, localeName.c_str()) == nullptr)
        return "ANSI_X3.4-1968";
    std::string characterSet = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, previous.c_str());
    return characterSet;
}

}  // namespace

char LocaleDecimalSeparator() {
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    const char* environment = setlocale(LC_NUMERIC, "");
    if (environment == nullptr)
        return '.';
    const std::string localeName = environment;
    const std::string separator = localeconv()->decimal_point;
    setlocale(LC_NUMERIC, previous.c_str());
    const std::string gbk = GbkFrom(separator, CharacterSetOf(localeName).c_str());
    return gbk.empty() ? '.' : gbk.front();
}

}  // namespace emission::batch
