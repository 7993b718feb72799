#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight decimal digit characters at a time in one 64-bit word, the first character in the lowest
// byte: reading a run of digits and writing a number's digits without a loop over the characters.
namespace emission::digit_blocks {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kZeroChars = 0x30 * kEachByte;  // "00000000"

// Eight bytes from `p`, the first in the lowest byte.
inline std::uint64_t Load(const char* p) {
    std::uint64_t block;
    std::memcpy(&block, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        block = __builtin_bswap64(block);
    return block;
}

// The `count` (up to eight) bytes from `p`, the first in the lowest byte, zero bytes above them:
// a short text, or the end of one, read as a block without reading past it.
inline std::uint64_t LoadShort(const char* p, std::size_t count) {
    const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i); };
    if (count >= 4) {  // two four-byte words that overlap where count < 8, the same bytes in the same places
        const auto four = [p](std::size_t i) {
            std::uint32_t word;
            std::memcpy(&word, p + i, 4);
            if constexpr (std::endian::native == std::endian::big)
                word = __builtin_bswap32(word);
            return static_cast<std::uint64_t>(word) << (8 * i);
        };
        return four(0) | four(count - 4);
    }
    if (count == 0)
        return 0;
    return byte(0) | byte(count / 2) | byte(count - 1);  // every byte of one, two or three
}

// The value of eight digits read as one decimal number, each byte holding a digit's value (0 to
// 9), the first the most significant: neighbours joined to pairs, then pairs to the two halves in
// one multiplication each.
inline std::uint64_t ValueOfEightDigitValues(std::uint64_t digits) {
    digits = digits * 10 + (digits >> 8);  // pairs in the even bytes
    constexpr std::uint64_t kPairMask = 0x000000ff000000ffULL;
    return ((digits & kPairMask) * (100 + (1000000ULL << 32)) +
            ((digits >> 16) & kPairMask) * (1 + (10000ULL << 32))) >>
           32;
}

// The same of eight digit characters.
inline std::uint64_t ValueOfEight(std::uint64_t block) { return ValueOfEightDigitValues(block - kZeroChars); }

// How many bytes from the lowest on are digit characters, up to the first other byte (0..8).
// A byte less '0' is a digit's value exactly when neither it nor it plus 0x76 has the top bit set.
// Borrows and carries only move upwards and digits cause none, so every byte up to and including
// the first other one is tested on its own.
inline int LeadingDigitCount(std::uint64_t block) {
    const std::uint64_t values = block - kZeroChars;
    const std::uint64_t others = (values | (values + 0x76 * kEachByte)) & (0x80 * kEachByte);
    return std::countr_zero(others) / 8;
}

// The value of the first `count` (0..8) bytes of a block, all digit characters, read as one
// decimal number: their values (the block less '0' in every byte, as LeadingDigitCount takes it)
// moved to the top of the block with zeros below them. Subtracting borrows only upwards and only
// from the bytes after the digits, which the move drops. Two shifts, as a single shift by 64 is
// undefined.
inline std::uint64_t ValueOfLeadingDigits(std::uint64_t block, int count) {
    const int half = 32 - 4 * count;
    return ValueOfEightDigitValues((block - kZeroChars) << half << half);
}

// The block without its byte at `place` (0..7): the bytes above it move down by one, and the
// lowest byte of `next` (the block after this one) fills the top.
inline std::uint64_t WithoutByte(std::uint64_t block, int place, std::uint64_t next) {
    const std::uint64_t fromPlace = ~std::uint64_t{0} << (8 * place);
    const std::uint64_t moved = (block >> 8) | (next << 56);
    return block ^ ((block ^ moved) & fromPlace);  // the bytes below the place from the block, the others moved
}

// The eight digit characters of `value` (below 10^8), leading zeros included.
inline std::uint64_t EightDigitChars(std::uint32_t value) {
    // Two halves of four digits in the 32-bit lanes, then pairs in 16-bit lanes, then digits in
    // bytes; each step divides every lane at once by a multiplication that is exact in its range.
    const std::uint64_t quads = value / 10000 | static_cast<std::uint64_t>(value % 10000) << 32;
    const std::uint64_t highPairs = ((quads * 10486) >> 20) & 0x0000007f0000007fULL;  // / 100
    const std::uint64_t pairs = highPairs | (quads - highPairs * 100) << 16;
    const std::uint64_t highDigits = ((pairs * 103) >> 10) & 0x000f000f000f000fULL;  // / 10
    return (highDigits | (pairs - highDigits * 10) << 8) + kZeroChars;
}

// How many of the eight characters at the end of a block of digit characters are '0' (8 when
// all are).
inline int ZeroCharsAtTheEnd(std::uint64_t block) { return std::countl_zero(block - kZeroChars) / 8; }

// Writes the eight characters of a block from `out` on.
inline void Store(char* out, std::uint64_t block) {
    if constexpr (std::endian::native == std::endian::big)
        block = __builtin_bswap64(block);
    std::memcpy(out, &block, 8);
}

}  // namespace emission::digit_blocks
