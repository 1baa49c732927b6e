/*
 * Holds the request constructor, which turns net part sizes into sizes that include the margins.
 */
#include "Utils.h"

#include <utility>

// For example, a net length of 1000 with MarginX 5 gives Length 1010, while LengthPlusWidth keeps
// the net sum.
TQueryItem::TQueryItem(int32_t length, int32_t width, int32_t quantity, int32_t number, bool allowTurn,
                       int32_t marginX, int32_t marginY, std::string material, std::string comment,
                       std::string partCode)
    : RecNo(0),
      Material(std::move(material)),
      Comment(std::move(comment)),
      PartCode(std::move(partCode)),
      AllowTurn(allowTurn),
      Quantity(quantity),
      Length(length + 2 * marginX),
      Width(width + 2 * marginY),
      MarginX(marginX),
      MarginY(marginY),
      Number(number),
      LengthPlusWidth(length + width)
{
}
