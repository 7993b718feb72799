#include "exchange/tab_fields.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace emission {

namespace {

// A tab ends a field, a CR, LF or NUL the line: the byte values whose bits are set here. All four
// lie below 14, with few other bytes of a text.
constexpr unsigned char kBelowStops = 14;
constexpr unsigned kStopBits = 1U << '\t' | 1U << '\r' | 1U << '\n' | 1U << '\0';

bool EndsField(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < kBelowStops && (kStopBits >> byte & 1U) != 0;
}

// The eight bytes from `bytes` as one number, the first byte lowest.
std::uint64_t LoadLittleEndian(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t reversed = 0;
        for (int k = 0; k < 8; ++k, word >>= 8)
            reversed = reversed << 8 | (word & 0xFF);
        word = reversed;
    }
    return word;
}

// The first tab, CR, LF or NUL from `from` on, or `end`. Eight bytes are looked at a time while
// eight are left: in (word - 14 in every byte) & ~word & the top bit of every byte, the lowest
// set top bit is that of the first byte below 14 (a borrow only runs towards later bytes, and a
// byte of 142 or more, whose difference has its top bit set, has it cleared in ~word).
const char* FindFieldEnd(const char* from, const char* end) {
    constexpr std::uint64_t kEveryByte = 0x0101010101010101;
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    while (end - from >= 8) {
        const std::uint64_t word = LoadLittleEndian(from);
        const std::uint64_t below = (word - kEveryByte * kBelowStops) & ~word & kTopBits;
        if (below == 0) {
            from += 8;
            continue;
        }
        from += std::countr_zero(below) / 8;
        if (EndsField(*from))
            return from;
        ++from;  // another control character
    }
    while (from != end && !EndsField(*from))
        ++from;
    return from;
}

}  // namespace

TabFieldPicker::TabFieldPicker(std::span<const int> indexes) : count_(indexes.size()) {
    if (count_ > kMaxIndexes)
        throw std::length_error("more fields than a TabFieldPicker takes");
    for (std::size_t entry = 0; entry < count_; ++entry) {
        // No tab closes a field before the first: a negative index never matches.
        const int index = indexes[entry];
        wanted_[entry] = {index >= 0 ? static_cast<std::size_t>(index) : kNoIndex, entry};
    }
    std::sort(wanted_.begin(), wanted_.begin() + count_, [](const Wanted& a, const Wanted& b) {
        return a.index != b.index ? a.index < b.index : a.entry < b.entry;
    });
    wanted_[count_] = {kNoIndex, 0};
}

std::size_t TabFieldPicker::pick(std::string_view line, std::span<std::string_view> fields) const {
    const Wanted* wanted = wanted_.data();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* field = begin;
    // Past the last field that the line closes, the tabs are passed over up to the line's stop: the
    // end mark's index, like a negative one, is no field's.
    for (std::size_t index = 0;; ++index) {
        const char* const stop = FindFieldEnd(field, end);
        if (stop == end || *stop != '\t') {
            for (const Wanted* const last = wanted_.data() + count_; wanted != last; ++wanted)
                fields[wanted->entry] = std::string_view();
            return static_cast<std::size_t>(stop - begin);
        }
        for (; wanted->index == index; ++wanted)
            fields[wanted->entry] = std::string_view(field, static_cast<std::size_t>(stop - field));
        field = stop + 1;
    }
}

}  // namespace emission
