#include "calc/limit_assessment.h"

#include <array>
#include <string_view>

#include "number/number_text.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

constexpr std::size_t kShownLength = 10;

// Texts in code page 936: "\xC5\xC5\xB7\xC5" reads 排放, "\xB3\xAC\xB1\xEA" 超标 (exceeds),
// "\xBA\xCF\xB8\xF1" 合格 (passes), "\xA1\xDC" the sign ≤ and "\xA3\xAD" a full-width hyphen.
struct QuantityTexts {
    std::string_view name;     // as the message names the quantity
    std::string_view exceeds;  // verdict texts
    std::string_view passes;
};

// In the order of LimitQuantity; CO, HC and NOx stand in columns 1, 2 and 3 of the result line.
constexpr std::array<QuantityTexts, 4> kTexts{{
    {"CO", "CO \xC5\xC5\xB7\xC5\xB3\xAC\xB1\xEA ", "CO \xC5\xC5\xB7\xC5\xBA\xCF\xB8\xF1  "},
    {"HC", " HC \xC5\xC5\xB7\xC5\xB3\xAC\xB1\xEA ", " HC \xC5\xC5\xB7\xC5\xBA\xCF\xB8\xF1 "},
    {"NOX", " NOX \xC5\xC5\xB7\xC5\xB3\xAC\xB1\xEA ", " NOX \xC5\xC5\xB7\xC5\xBA\xCF\xB8\xF1 "},
    {"PM", " PM \xC5\xC5\xB7\xC5\xB3\xAC\xB1\xEA ", " PM \xC5\xC5\xB7\xC5\xBA\xCF\xB8\xF1 "},
}};
constexpr std::array<LimitQuantity, 3> kResultLineQuantities{LimitQuantity::Co, LimitQuantity::Hc,
                                                             LimitQuantity::Nox};

std::size_t IndexOf(LimitQuantity quantity) { return static_cast<std::size_t>(quantity); }

std::string_view EuroIiLimit(LimitQuantity quantity) {
    return EuroIiLimits().bands.front().limits[IndexOf(quantity)];
}

// Fifteen full-width hyphens.
constexpr std::string_view kRule =
    "\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD"
    "\xA3\xAD\xA3\xAD\xA3\xAD";
// Reads 当前试验数据 (current test data), a tab, "|   ", 欧II标准要求 (Euro II requirement).
constexpr std::string_view kHeading =
    "\xB5\xB1\xC7\xB0\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\t|   \xC5\xB7" "II\xB1\xEA\xD7\xBC\xD2\xAA\xC7\xF3";
constexpr std::string_view kUnit = " g/kW.h";

std::string_view Verdict(LimitQuantity quantity, std::string_view text, char decimalSeparator) {
    const QuantityTexts& texts = kTexts[IndexOf(quantity)];
    return ExceedsLimit(EuroIiLimit(quantity), text, decimalSeparator) ? texts.exceeds : texts.passes;
}

// The entry, a tab, a bar and the limit (" CO≤4.0 g/kW.h").
void AppendLimitLine(std::string& message, std::string_view entry, LimitQuantity quantity) {
    message.append(entry).append("\t").append("|").append(" ").append(kTexts[IndexOf(quantity)].name);
    message.append("\xA1\xDC").append(EuroIiLimit(quantity)).append(kUnit).append("\r");
}

}  // namespace

std::string_view AssessedValueText(const Workbook& book, LimitQuantity quantity) {
    if (quantity == LimitQuantity::Pm)
        return book.state.PmText;
    const std::string_view cell = book.results.text(result_line_col::kCo + static_cast<int>(quantity), result_row::kResultLine);
    const std::size_t colon = cell.find(':');
    return colon == std::string_view::npos ? cell : cell.substr(colon + 1);
}

std::string AssessResultLine(Workbook& book) {
    const char separator = book.DecimalSeparator;
    WorkbookState& state = book.state;

    std::array<std::string_view, kResultLineQuantities.size()> shown;
    std::string verdict;
    for (std::size_t i = 0; i < kResultLineQuantities.size(); ++i) {
        const std::string_view value = AssessedValueText(book, kResultLineQuantities[i]);
        shown[i] = value.substr(0, kShownLength);
        verdict.append(Verdict(kResultLineQuantities[i], value, separator));
    }
    if (!state.PmText.empty())
        verdict.append(Verdict(LimitQuantity::Pm, state.PmText, separator));
    state.PmNote = state.PmText.empty() ? std::string("\t") : state.PmText + " g/kW.h ";

    std::string message;
    message.append(kHeading).append("\r").append(kRule).append("\r");
    for (std::size_t i = 0; i < kResultLineQuantities.size(); ++i)
        AppendLimitLine(message, std::string(shown[i]).append(kUnit), kResultLineQuantities[i]);
    AppendLimitLine(message, state.PmNote, LimitQuantity::Pm);
    message.append(kRule).append("\r").append(verdict);
    return message;
}

}  // namespace emission
