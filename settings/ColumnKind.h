#pragma once
// The codes kept in the custom data of a grid's header cell that say which
// field a column shows. Sorting, the write-back and the file writers find
// their columns by these codes, never by position.

namespace ColumnKind {
inline constexpr int Quantity = 1;    // in the totals grids: available or required
inline constexpr int Material = 2;
inline constexpr int Length = 3;
inline constexpr int Width = 4;
inline constexpr int Comment = 5;     // in the part list: the turn permission
inline constexpr int PartComment = 6; // the part list's comment
inline constexpr int Partcode = 7;
inline constexpr int Updated = 8;     // date of the last stock change
inline constexpr int Used = 10;       // used or done
inline constexpr int Remaining = 11;
} // namespace ColumnKind
