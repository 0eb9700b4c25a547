// Tables over the game's enums that cannot miss a value. Each table is a
// function written as a switch over its enum, which the compiler checks for a
// missing value (the project builds with -Werror=switch); a static_assert of
// NamesExactly beside it ties the enum's count to the values the switch
// names, so that a value added at the end needs its count raised as well, and
// then every table of that enum has to name it.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace vorlek {

// Whether describe gives something (not empty) for each of the count first
// values of Enum, and nothing for the value after them.
template <typename Enum, typename Describe>
constexpr bool NamesExactly(std::size_t count, Describe describe) {
    for (std::size_t i = 0; i < count; ++i)
        if (describe(static_cast<Enum>(i)).empty()) return false;
    return describe(static_cast<Enum>(count)).empty();
}

// Every value of an enum, in order.
template <typename Enum, std::size_t Count>
constexpr std::array<Enum, Count> AllValues() {
    std::array<Enum, Count> values{};
    for (std::size_t i = 0; i < Count; ++i) values[i] = static_cast<Enum>(i);
    return values;
}

// For a table with a row per value of an enum of Count values, in any order:
// whether it has exactly one row for each value (and none for a value past
// them), and where each value's row lies.
template <std::size_t Count, typename Table, typename ValueOf>
constexpr bool OneRowEach(const Table& table, ValueOf valueOf) {
    std::array<int, Count + 1> rows{};
    for (const auto& row : table) {
        const auto at = static_cast<std::size_t>(valueOf(row));
        if (at > Count) return false;
        ++rows[at];
    }
    for (std::size_t i = 0; i < Count; ++i)
        if (rows[i] != 1) return false;
    return rows[Count] == 0;
}

template <std::size_t Count, typename Table, typename ValueOf>
constexpr std::array<std::size_t, Count> RowOfEach(const Table& table, ValueOf valueOf) {
    std::array<std::size_t, Count> at{};
    for (std::size_t i = 0; i < std::size(table); ++i) at[static_cast<std::size_t>(valueOf(table[i]))] = i;
    return at;
}

}  // namespace vorlek
