#pragma once
// One part placed on a layout.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCutPart {
public:
    int32_t Length = 0; // footprint along X, margins included
    int32_t Width = 0;  // footprint along Y, margins included
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Number = 0;
    int32_t MarginX = 0; // the request's margins, not swapped for a turned part
    int32_t MarginY = 0;
    std::string Material;
    std::string Comment;
    std::string PartCode;

    TCutPart() = default;
    // Takes the footprint less twice each margin and adds the margins back.
    TCutPart(int32_t x, int32_t y, int32_t length, int32_t width, int32_t number, int32_t marginX,
             int32_t marginY, std::string material, std::string comment, std::string partCode);

    std::string SaveToString() const;
    // False when the text is not a part record; fields read so far stay set.
    bool LoadFromString(const std::string &text);
};

using TCutPartList = std::vector<std::unique_ptr<TCutPart>>;
