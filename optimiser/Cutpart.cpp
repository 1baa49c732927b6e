/*
 * Builds one placed part, storing its footprint as the given size plus twice each margin, with the
 * margins and text fields kept as given.
 */
#include "Cutpart.h"

#include <utility>

// Strip fills pass the footprint less the margins, so this restores it: a length of 100 with
// MarginX 5 stores a Length of 110.
TCutPart::TCutPart(int32_t x, int32_t y, int32_t length, int32_t width, int32_t number, int32_t marginX,
                   int32_t marginY, std::string material, std::string comment, std::string partCode)
    : Length(length + 2 * marginX),
      Width(width + 2 * marginY),
      X(x),
      Y(y),
      Number(number),
      MarginX(marginX),
      MarginY(marginY),
      Material(std::move(material)),
      Comment(std::move(comment)),
      PartCode(std::move(partCode))
{
}
