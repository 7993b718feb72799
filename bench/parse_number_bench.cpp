// ParseNumber beside the C library's strtold, per kind of text: the 18 numbers of a result sheet
// sorted by kind (integer, short fraction, long fraction, a sign, an exponent) and texts of 20 to
// 40 significant digits. Each kind first checks its values and stops with an error if they differ:
// the sheet numbers against strtold, the long texts against the tests' plain digit loop.
//
// The file uses nothing of the core but ParseNumber and the x87 bits of its value, so that
// bench/compare_parse_number.sh can build it against the code of an earlier commit as well.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "number/number_text.h"
#include "number/x87_extended.h"
#include "number_text_reference.h"

namespace {

struct TextKind {
    const char* name;
    bool longDigits;  // read digit by digit past 2^64: checked against the digit loop, not strtold
    std::vector<const char*> texts;
};

const TextKind kKinds[] = {
    {"integer", false, {"620"}},
    {"short_fraction", false, {"1.6859", "0.0833", "97.6", "1013.25", "38.1", "0.9999"}},
    {"long_fraction",
     false,
     {"3.165054609375", "0.984465652717358", "685.320864876598", "23.4166983175214", "4519.40272189349",
      "0.00124887611417"}},
    {"sign", false, {"-0.0103155935466505"}},
    {"exponent", false, {"2.5E-7", "-6.64053118904E-5", "1.5E20", "5.55111512312578E-17"}},
    {"long",
     true,
     {"16741504802911950000.01", "1272331947859814143.169007766047212", "9223372036854775807.5",
      "-98765432109876543210.98765432109876543210", "31415926535897932384626433832795028841E-38",
      "1000000000000000000000000000000000000001", "0.000123456789012345678901234",
      "4519.4027218934911242603550295858"}},
};

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

bool ParseMatchesReference(const TextKind& kind) {
    for (const char* text : kind.texts) {
        long double expected = std::strtold(text, nullptr);
        if (kind.longDigits) {
            const auto parts = emission::reference::MatchNumberGrammar(text, '.');
            const auto byLoop = parts ? emission::reference::ReadByDigitLoop(*parts) : std::nullopt;
            if (!byLoop)
                return false;
            expected = *byLoop;
        }
        if (!SameBits(emission::X87FromBits(emission::ParseNumber(text).bits()), expected))
            return false;
    }
    return true;
}

// Valgrind computes x87 arithmetic in double precision, so there the values differ from the
// references; EMISSION_BENCH_UNCHECKED=1 leaves the check out for counting instructions.
bool Unchecked() { return std::getenv("EMISSION_BENCH_UNCHECKED") != nullptr; }

void ParseNumberKind(benchmark::State& state, const TextKind& kind) {
    if (!Unchecked() && !ParseMatchesReference(kind)) {
        state.SkipWithError("ParseNumber differs from the reference");
        return;
    }
    const std::vector<std::string_view> texts(kind.texts.begin(), kind.texts.end());
    for (auto _ : state) {
        for (const std::string_view text : texts)
            benchmark::DoNotOptimize(emission::ParseNumber(text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

void StrtoldKind(benchmark::State& state, const TextKind& kind) {
    for (auto _ : state) {
        for (const char* text : kind.texts)
            benchmark::DoNotOptimize(std::strtold(text, nullptr));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kind.texts.size()));
}

const bool kRegistered = [] {
    for (const TextKind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("BM_ParseNumber/") + kind.name).c_str(), ParseNumberKind, kind);
        benchmark::RegisterBenchmark((std::string("BM_strtold/") + kind.name).c_str(), StrtoldKind, kind);
    }
    return true;
}();

}  // namespace
