// FormatGeneral (also with the value its text reads back as) and FormatFixed4 beside the C
// library's snprintf("%.17Le") on the same values, those of texts like a result sheet holds
// (ParseNumber is timed in parse_number_bench.cpp). Each benchmark first checks its outputs
// against the reference and stops with an error if they differ.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "c_library_digits.h"
#include "number/decimal_digits.h"
#include "number/number_text.h"
#include "number/x87_extended.h"

namespace {

using emission::FormatFixed4;
using emission::FormatGeneral;

struct SheetNumber {
    const char* text;     // as a cell holds it
    const char* general;  // FormatGeneral of its value
    const char* fixed;    // FormatFixed4 of its value
};

const SheetNumber kSheetNumbers[] = {
    {"620", "620", "620.0000"},
    {"3.165054609375", "3.165054609375", "3.1651"},
    {"0.984465652717358", "0.984465652717358", "0.9845"},
    {"-0.0103155935466505", "-0.0103155935466505", "-0.0103"},
    {"685.320864876598", "685.320864876598", "685.3209"},
    {"1.6859", "1.6859", "1.6859"},
    {"0.0833", "0.0833", "0.0833"},
    {"97.6", "97.6", "97.6000"},
    {"1013.25", "1013.25", "1013.2500"},
    {"23.4166983175214", "23.4166983175214", "23.4167"},
    {"4519.40272189349", "4519.40272189349", "4519.4027"},
    {"0.00124887611417", "0.00124887611417", "0.0012"},
    {"38.1", "38.1", "38.1000"},
    {"0.9999", "0.9999", "0.9999"},
    {"2.5E-7", "2.5E-7", "0.0000"},
    {"-6.64053118904E-5", "-6.64053118904E-5", "-0.0001"},
    {"1.5E20", "1.5E20", "1.5E0020"},
    {"5.55111512312578E-17", "5.55111512312578E-17", "0.0000"},
};

// The C library's reading of a text, as the number text's own type.
emission::Ext ReadWithStrtold(const char* text) {
    return emission::Ext::fromBits(emission::X87Bits(std::strtold(text, nullptr)));
}

std::vector<emission::Ext> SheetValues() {
    std::vector<emission::Ext> values;
    for (const SheetNumber& number : kSheetNumbers)
        values.push_back(ReadWithStrtold(number.text));
    return values;
}

// Both forms write the expected texts, from the same 18 digits as the C library's exact conversion.
template <typename Format>
bool FormatMatchesReference(Format format, const char* SheetNumber::*expected) {
    for (const SheetNumber& number : kSheetNumbers) {
        const long double value = std::strtold(number.text, nullptr);
        const emission::DecimalDigits18 fast = emission::ToDecimalDigits18(ReadWithStrtold(number.text));
        const emission::DecimalDigits18 reference = emission::ToDecimalDigits18Reference(value);
        if (fast.digits != reference.digits || fast.exponent != reference.exponent ||
            format(ReadWithStrtold(number.text), '.') != number.*expected)
            return false;
    }
    return true;
}

void BM_FormatGeneral(benchmark::State& state) {
    if (!FormatMatchesReference(FormatGeneral, &SheetNumber::general)) {
        state.SkipWithError("FormatGeneral differs from the reference");
        return;
    }
    const std::vector<emission::Ext> values = SheetValues();
    for (auto _ : state) {
        for (const emission::Ext value : values)
            benchmark::DoNotOptimize(FormatGeneral(value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatGeneral);

// The compute run's form: the text into a buffer, with the value the text reads back as.
void BM_FormatGeneralWithValue(benchmark::State& state) {
    const auto withValue = [](emission::Ext value, char separator) {
        emission::NumberBuffer buffer;
        const emission::GeneralForm form = emission::FormatGeneralWithValue(buffer, value, separator);
        const bool readsBack = form.value.bits() == emission::ParseNumber(form.text, separator).bits();
        return readsBack ? std::string(form.text) : "value " + std::string(form.text) + " does not read back";
    };
    if (!FormatMatchesReference(withValue, &SheetNumber::general)) {
        state.SkipWithError("FormatGeneralWithValue differs from the reference");
        return;
    }
    const std::vector<emission::Ext> values = SheetValues();
    emission::NumberBuffer buffer;
    for (auto _ : state) {
        for (const emission::Ext value : values)
            benchmark::DoNotOptimize(emission::FormatGeneralWithValue(buffer, value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatGeneralWithValue);

void BM_FormatFixed4(benchmark::State& state) {
    if (!FormatMatchesReference(FormatFixed4, &SheetNumber::fixed)) {
        state.SkipWithError("FormatFixed4 differs from the reference");
        return;
    }
    const std::vector<emission::Ext> values = SheetValues();
    for (auto _ : state) {
        for (const emission::Ext value : values)
            benchmark::DoNotOptimize(FormatFixed4(value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_FormatFixed4);

void BM_snprintf_17Le(benchmark::State& state) {
    std::vector<long double> values;
    for (const SheetNumber& number : kSheetNumbers)
        values.push_back(std::strtold(number.text, nullptr));
    char buffer[64];
    for (auto _ : state) {
        for (const long double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.17Le", value);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_snprintf_17Le);

}  // namespace
