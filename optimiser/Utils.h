#pragma once
// Requests handed to the optimiser, cut lines and the small shared types of
// a layout. Every length is a signed count of hundredths of a millimetre.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LengthUnits.h"

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPoint &) const = default;
};

// One request: a part kind or a stock panel type.
class TQueryItem {
public:
    int32_t RecNo = 0;
    std::string Material;
    std::string Comment;
    std::string PartCode;
    bool AllowTurn = true;
    int32_t Quantity = 0;
    int32_t Length = 0;  // a part: net length + 2 x MarginX; a panel: full length
    int32_t Width = 0;   // a part: net width + 2 x MarginY; a panel: full width
    int32_t MarginX = 0; // a part: margin at each end; a panel: trim at each end
    int32_t MarginY = 0;
    int32_t Number = 0;
    int32_t LengthPlusWidth = 0;
    float Area = 0.0f;   // net square metres, see RequestArea()

    TQueryItem() = default;
    // Takes the net sizes and grows them by twice the margins.
    TQueryItem(int32_t length, int32_t width, int32_t quantity, int32_t number, bool allowTurn,
               int32_t marginX, int32_t marginY, std::string material, std::string comment,
               std::string partCode);
};

using TQueryList = std::vector<std::unique_ptr<TQueryItem>>;

// One straight cut line, From <= To on both axes.
class TCut {
public:
    TPoint From;
    TPoint To;

    TCut() = default;
    TCut(TPoint from, TPoint to) : From(from), To(to) {}

    std::string SaveToString() const;
    // False when the text is not a cut record; the line then holds what was read before the fault.
    bool LoadFromString(const std::string &text);
};
