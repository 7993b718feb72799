#include "exchange/tab_fields.h"

namespace emission {

std::string_view TabField(std::string_view line, int index) {
    for (int cut = 0; cut < index; ++cut) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            return {};
        line.remove_prefix(tab + 1);
    }
    const auto tab = line.find('\t');
    return tab == std::string_view::npos ? std::string_view() : line.substr(0, tab);
}

}  // namespace emission
