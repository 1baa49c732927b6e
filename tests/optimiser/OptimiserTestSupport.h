/*
 * Builds the fixtures the optimiser tests share: part requests whose stored size excludes their
 * margins, request lists, panels emptied of free rectangles so a test can lay out free space, cut
 * lines and parts by hand, and a float's raw bits so scores can be compared exactly.
 */
#pragma once
// Small builders shared by the optimiser tests.
#include <cstring>
#include <memory>
#include <string>

#include "Cutpanel.h"

// A part request of the given footprint (margins 0 unless given).
inline std::unique_ptr<TQueryItem> Request(int32_t length, int32_t width, int32_t quantity,
                                           int32_t number = 1, bool allowTurn = true,
                                           int32_t marginX = 0, int32_t marginY = 0)
{
    // The given footprint includes both margins on each axis, so 500 with marginX 20 is stored as
    // 460. Number 3 gets the texts "c3" and "P3".
    return std::make_unique<TQueryItem>(length - 2 * marginX, width - 2 * marginY, quantity, number,
                                        allowTurn, marginX, marginY, "MDF", "c" + std::to_string(number),
                                        "P" + std::to_string(number));
}

template <class... T> TQueryList Requests(T... items)
{
    TQueryList list;
    (list.push_back(std::move(items)), ...);
    return list;
}

inline uint32_t Bits(float value)
{
    uint32_t bits;
    // Copying the bytes reads the float's bit pattern without breaking aliasing rules, so two
    // scores compare equal only when they are bit-identical.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A panel whose free rectangles and cut lines a test sets by hand.
inline TCutPanel EmptyPanel(int32_t length, int32_t width, int32_t kerf)
{
    TCutPanel panel(0, 0, length, width, kerf, 0, 0, "MDF", "");
    panel.FreeRects.clear();
    return panel;
}

inline void AddFree(TCutPanel &panel, int32_t x, int32_t y, int32_t length, int32_t width)
{
    panel.FreeRects.push_back(std::make_unique<TCutSubPanel>(x, y, length, width, panel.Kerf));
}

inline void AddCutLine(TCutPanel &panel, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    panel.Cuts.push_back(std::make_unique<TCut>(TPoint{x1, y1}, TPoint{x2, y2}));
}

inline void AddPart(TCutPanel &panel, int32_t x, int32_t y, int32_t length, int32_t width,
                    int32_t number = 1, std::string comment = "")
{
    panel.Parts.push_back(
        std::make_unique<TCutPart>(x, y, length, width, number, 0, 0, "MDF", std::move(comment), ""));
}
