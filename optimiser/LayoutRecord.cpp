// The layout record: every field followed by '#', nested records written as
// their character count, '#' and their own text. The readers accept any
// text whatsoever: a malformed record makes them return false, never read
// beyond the text, overflow or loop.
#include <limits>
#include <string_view>

#include "Cutpanel.h"
#include "FieldText.h"

namespace {

using FieldText::Put;
using FieldText::PutNested;
using FieldText::TFieldReader;

// Reads `count` nested records into `list`, each through a fresh object.
template <class T>
bool ReadNested(TFieldReader &reader, int32_t count, std::vector<std::unique_ptr<T>> &list)
{
    // Each record is a count field followed by exactly that many characters; a negative count, or
    // one running past the text, fails before any object is made. Example: "8#1#2#3#4#" gives the
    // record "1#2#3#4#".
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        std::string_view record;
        if (!reader.Number(length) || length < 0 || !reader.Take(size_t(length), record))
            return false;
        // An item is appended only after its own load succeeds; records read before a failure stay
        // in the list.
        auto item = std::make_unique<T>();
        if (!item->LoadFromString(std::string(record)))
            return false;
        list.push_back(std::move(item));
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------ TCut

std::string TCut::SaveToString() const
{
    std::string out;
    // The order here is the order LoadFromString reads: From.x, From.y, To.x, To.y.
    Put(out, From.x);
    Put(out, From.y);
    Put(out, To.x);
    Put(out, To.y);
    return out;
}

bool TCut::LoadFromString(const std::string &text)
{
    TFieldReader r(text);
    return r.Number(From.x) && r.Number(From.y) && r.Number(To.x) && r.Number(To.y);
}

// -------------------------------------------------------------- TCutPart

std::string TCutPart::SaveToString() const
{
    // The field order must match LoadFromString; the part code comes last, so a record ending
    // before it still loads.
    std::string out;
    Put(out, Length);
    Put(out, Width);
    Put(out, Number);
    Put(out, X);
    Put(out, Y);
    Put(out, MarginX);
    Put(out, MarginY);
    Put(out, Material);
    Put(out, Comment);
    Put(out, PartCode);
    return out;
}

bool TCutPart::LoadFromString(const std::string &text)
{
    TFieldReader r(text);
    // The reader moves front to back, so a missing or non-numeric field stops the chain there;
    // members read before it are already changed.
    if (!(r.Number(Length) && r.Number(Width) && r.Number(Number) && r.Number(X) && r.Number(Y) &&
          r.Number(MarginX) && r.Number(MarginY) && r.Text(Material) && r.Text(Comment)))
        return false;
    // A part of negative size is no layout the program can have written.
    if (Length < 0 || Width < 0)
        return false;
    // Older records end before the part code; it then stays empty.
    r.Text(PartCode);
    return true;
}

// ---------------------------------------------------------- TCutSubPanel

std::string TCutSubPanel::SaveToString() const
{
    std::string out;
    Put(out, Kerf);
    Put(out, Length);
    Put(out, Width);
    Put(out, OffcutNumber);
    // Written as 1 or 0; loading takes any nonzero number as true.
    Put(out, Excluded ? 1 : 0);
    Put(out, X);
    Put(out, Y);
    Put(out, ReservedPoint1.x);
    Put(out, ReservedPoint1.y);
    Put(out, ReservedPoint2.x);
    Put(out, ReservedPoint2.y);
    Put(out, Text);
    return out;
}

bool TCutSubPanel::LoadFromString(const std::string &text)
{
    TFieldReader r(text);
    int32_t excluded = 0;
    if (!(r.Number(Kerf) && r.Number(Length) && r.Number(Width) && r.Number(OffcutNumber) &&
          r.Number(excluded)))
        return false;
    // Kerf, Length and Width are already assigned when this check fails.
    if (Kerf < 0 || Length < 0 || Width < 0)
        return false;
    Excluded = excluded != 0;
    if (!(r.Number(X) && r.Number(Y) && r.Number(ReservedPoint1.x) && r.Number(ReservedPoint1.y) &&
          r.Number(ReservedPoint2.x) && r.Number(ReservedPoint2.y)))
        return false;
    // The text is optional: a record ending here keeps the current Text.
    r.Text(Text);
    return true;
}

// ------------------------------------------------------------- TCutPanel

std::string TCutPanel::SaveToString()
{
    // The saved material and comment fields are never empty; the panel's own fields change too, so
    // the method is not const.
    if (Material.empty())
        Material.assign(1, ' ');
    if (Comment.empty())
        Comment.assign(1, ' ');
    std::string out;
    Put(out, Kerf);
    Put(out, UsableLength);
    Put(out, UsableWidth);
    Put(out, Count);
    Put(out, TrimX);
    Put(out, TrimY);
    Put(out, X);
    Put(out, Y);
    Put(out, Material);
    Put(out, Comment);
    // The three counts come before every nested record, since the reader needs them to know how
    // many of each follow, in the order parts, cuts, free rectangles.
    Put(out, static_cast<int32_t>(Parts.size()));
    Put(out, static_cast<int32_t>(Cuts.size()));
    Put(out, static_cast<int32_t>(FreeRects.size()));
    for (const auto &p : Parts)
        PutNested(out, p->SaveToString());
    for (const auto &c : Cuts)
        PutNested(out, c->SaveToString());
    for (const auto &r : FreeRects)
        PutNested(out, r->SaveToString());
    return out;
}

bool TCutPanel::LoadFromString(const std::string &text)
{
    TFieldReader r(text);
    // The header goes into locals first, so a rejected header leaves the panel's members as they
    // were.
    int32_t kerf, usableLength, usableWidth, count, trimX, trimY, x, y;
    std::string material, comment;
    int32_t parts, cuts, freeRects;
    if (!(r.Number(kerf) && r.Number(usableLength) && r.Number(usableWidth) && r.Number(count) &&
          r.Number(trimX) && r.Number(trimY) && r.Number(x) && r.Number(y) && r.Text(material) &&
          r.Text(comment) && r.Number(parts) && r.Number(cuts) && r.Number(freeRects)))
        return false;
    // The full sizes must be representable, and a count cannot be negative.
    const int64_t length = int64_t(usableLength) + 2 * int64_t(trimX);
    // Summed in 64 bits, so the check cannot overflow: usable 2147483000 plus 2 × 400 trim gives
    // 2147483800, above INT32_MAX, and the load fails.
    const int64_t width = int64_t(usableWidth) + 2 * int64_t(trimY);
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (length < lo || length > hi || width < lo || width > hi || parts < 0 || cuts < 0 || freeRects < 0)
        return false;
    // Negative sizes would give negative area figures: not a layout.
    if (kerf < 0 || usableLength < 0 || usableWidth < 0 || trimX < 0 || trimY < 0)
        return false;

    Kerf = kerf;
    UsableLength = usableLength;
    UsableWidth = usableWidth;
    Count = count;
    TrimX = trimX;
    TrimY = trimY;
    X = x;
    Y = y;
    Material = std::move(material);
    Comment = std::move(comment);
    // The full size is the usable size plus trim on both sides, e.g. 2800 + 2 × 10 = 2820.
    Length = static_cast<int32_t>(length);
    Width = static_cast<int32_t>(width);
    // The lists are read in the order SaveToString wrote them; a failure here returns false with
    // the header already set.
    return ReadNested(r, parts, Parts) && ReadNested(r, cuts, Cuts) && ReadNested(r, freeRects, FreeRects);
}
