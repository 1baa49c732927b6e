#pragma once
// A quick hash of a text's UTF-16 units, for tables that look the same short
// texts up over and over (field names, cell texts): cheaper than the keyed
// hash of Qt's own hash tables, and good enough where no outside input picks
// the keys to collide.

#include <QString>

#include <cstddef>
#include <functional>
#include <string_view>

struct TStringHash
{
    std::size_t operator()(const QString &text) const noexcept
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    }
};
