#pragma once
// One free rectangle of a layout and the strip fills that start in it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cutpart.h"
#include "Utils.h"

class TCutSubPanel {
public:
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t OffcutNumber = 0;
    TPoint ReservedPoint1;
    TPoint ReservedPoint2;
    bool Excluded = false; // neither offcut nor scrap, not drawn
    int32_t Kerf = 0;
    bool MergedAtWidthEnd = false;
    bool MergedAtLengthEnd = false;
    std::string Text;

    TCutSubPanel() = default;
    TCutSubPanel(int32_t x, int32_t y, int32_t length, int32_t width, int32_t kerf)
        : Length(length), Width(width), X(x), Y(y), Kerf(kerf) {}

    // Choose the request (turned or not) whose row along X, or column along
    // Y, covers this rectangle best. Returns the covered share in percent,
    // or -1 when nothing fits. With evalOnly nothing changes; otherwise the
    // parts are appended to `parts`, the request's quantity falls and the
    // extents of the strip (kerf included where it fits) are set.
    float FillAlongLength(TQueryList &requests, int32_t &extentX, int32_t &extentY,
                          int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts) const;
    float FillAlongWidth(TQueryList &requests, int32_t &extentX, int32_t &extentY,
                         int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts) const;

    std::string SaveToString() const;
    // False when the text is not a free-rectangle record.
    bool LoadFromString(const std::string &text);

private:
    float Fill(bool alongLength, TQueryList &requests, int32_t &extentX, int32_t &extentY,
               int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts) const;
};

using TCutSubPanelList = std::vector<std::unique_ptr<TCutSubPanel>>;
