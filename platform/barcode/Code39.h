#pragma once
// Full-ASCII Code 39 through libzint, without Qt: the module row of the
// symbol for a text, start and stop characters added by the encoder, no
// check digit and no printed text.

#include <string>
#include <vector>

namespace Barcode {

// The longest text taken.
inline constexpr size_t kCode39MaxLength = 85;

// True for a bar, left to right; empty when the text cannot be a symbol
// (empty, a byte above 127, longer than kCode39MaxLength, refused by the
// encoder).
std::vector<bool> EncodeCode39(const std::string &text);

} // namespace Barcode
