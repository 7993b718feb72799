#pragma once

#include <string>
#include <string_view>

namespace emission {

// Appends the text as a quoted field of a spreadsheet's text: in double quotes, each quote inside
// doubled. Which texts need it is the format's own rule.
inline void AppendQuotedField(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

}  // namespace emission
