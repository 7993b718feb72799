#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace emission {

// Picks fields of tab-separated lines, in one pass over each line: fields[k] becomes field
// indexes[k] (from 0), the text that a tab closes after that many earlier tabs. The text after
// the last tab is never a field, so an index past the last closed field gives the empty text.
// Indexes may come in any order and repeat, at most kMaxIndexes of them; they are put in order
// once for all lines.
class TabFieldPicker {
public:
    static constexpr std::size_t kMaxIndexes = 16;

    // Throws std::length_error for more than kMaxIndexes indexes.
    explicit TabFieldPicker(std::span<const int> indexes);

    // `fields` holds one entry for each index. The line stops at its first CR, LF or NUL, if any
    // (the bytes may run on into the next lines of a text): returns that position, or the size,
    // and takes only fields closed before it.
    std::size_t pick(std::string_view line, std::span<std::string_view> fields) const;

private:
    struct Wanted {
        std::size_t index;
        std::size_t entry;  // into `fields`
    };
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    // The first count_ by rising index (kNoIndex for a negative one), then an end mark of kNoIndex.
    std::array<Wanted, kMaxIndexes + 1> wanted_{};
    std::size_t count_ = 0;
};

}  // namespace emission
