// The requests of one material for the optimiser, built from the panel and
// part tables, and the folding of the run's cut panels into distinct layouts.

#include "Arithmetic.h"
#include "Search.h"
#include "Unit1.h"
#include "setari.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Margins and trims count whatever their sign.
int32_t Magnitude(int32_t value)
{
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(value);
}

// The fields a collection reads, and their names.
enum TSlot { Remain, Length, Width, Material, Number, AllowTurn, Comment, Partcode, SlotCount };
constexpr const char *kFieldNames[SlotCount] = {
    "RemainQuantity", "Length_", "Width_", "Material", "Number", "AllowTurn", "Comment", "Partcode"};

// Each field looked up by its name once, at its first use (a missing one
// raises where it did when looked up at every row): a run collects the
// requests at every step, and looking names up row after row cost more
// than the search.
class TRowFields
{
public:
    explicit TRowFields(TDbaseTable &table) : m_Table(table) {}

    int32_t Whole(TSlot slot) { return static_cast<int32_t>(Field(slot)->AsInteger()); }
    QString Text(TSlot slot) { return Field(slot)->AsString(); }

private:
    TField *Field(TSlot slot)
    {
        TField *&field = m_Fields[size_t(slot)];
        if (!field)
            field = m_Table.FieldByName(QString::fromLatin1(kFieldNames[slot]));
        return field;
    }

    TDbaseTable &m_Table;
    std::array<TField *, SlotCount> m_Fields{};
};

enum class TRequestKind { Part, Stock };

// Rebuilds `list` from the rows of `table` of exactly `material` (case
// counts) with a quantity left and both sizes above 0.
void Collect(TQueryList &list, TDbaseTable *table, const QString &material, TRequestKind kind)
{
    list.clear();
    if (!table || !table->Active())
        return;
    const bool part = kind == TRequestKind::Part;
    const int32_t marginX = SettingsForm ? Magnitude(part ? SettingsForm->XPart : SettingsForm->XPanel) : 0;
    const int32_t marginY = SettingsForm ? Magnitude(part ? SettingsForm->YPart : SettingsForm->YPanel) : 0;
    TRowFields f(*table);
    for (table->First(); !table->Eof(); table->Next()) {
        if (table->IsDeleted())
            continue;
        const int32_t remain = f.Whole(Remain);
        const int32_t length = f.Whole(Length);
        const int32_t width = f.Whole(Width);
        if (remain <= 0 || length <= 0 || width <= 0)
            continue;
        const QString rowMaterial = f.Text(Material);
        if (rowMaterial != material)
            continue;
        std::unique_ptr<TQueryItem> q;
        if (part) {
            // A part grows by its margins on both sides.
            q = std::make_unique<TQueryItem>(length, width, remain, f.Whole(Number),
                                             f.Text(AllowTurn) == QLatin1String("Y"), marginX, marginY,
                                             rowMaterial.toStdString(), f.Text(Comment).toStdString(),
                                             f.Text(Partcode).toStdString());
        } else {
            // A stock panel keeps its full size; the trims travel as its margins.
            q = std::make_unique<TQueryItem>(length, width, remain, f.Whole(Number), true, 0, 0,
                                             rowMaterial.toStdString(), f.Text(Comment).toStdString(),
                                             std::string());
            q->MarginX = marginX;
            q->MarginY = marginY;
        }
        q->RecNo = table->RecNo();
        q->Area = Arithmetic::RequestArea(length, width);
        list.push_back(std::move(q));
    }
    OrderByArea(list);
}

int32_t LastFilled(const TCutPanelList &list)
{
    int32_t last = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]->Parts.empty())
            last = static_cast<int32_t>(i);
    return last;
}

} // namespace

void TForm1::CollectParts(const QString &material)
{
    Collect(PartRequests, DataModule2 ? DataModule2->Table2 : nullptr, material, TRequestKind::Part);
}

void TForm1::CollectStockPanels(const QString &material)
{
    Collect(StockRequests, DataModule2 ? DataModule2->Table1 : nullptr, material, TRequestKind::Stock);
}

void TForm1::MergeIdenticalLayouts()
{
    Layouts.clear();
    const size_t last = RawLayouts.empty() ? 0 : static_cast<size_t>(LastFilledRawLayoutIndex());
    for (size_t i = 0; i < RawLayouts.size() && i <= last; ++i) {
        std::unique_ptr<TCutPanel> &p = RawLayouts[i];
        if (p->Parts.empty())
            continue;
        p->Count = 1;
        const auto same = std::find_if(Layouts.begin(), Layouts.end(),
                                       [&p](const auto &q) { return q->SameLayoutAs(*p); });
        if (same != Layouts.end())
            ++(*same)->Count;
        else
            Layouts.push_back(std::move(p));
    }
    // What was folded into another layout, or holds no part, goes.
    RawLayouts.clear();
}

int32_t TForm1::LastFilledLayoutIndex() const
{
    return LastFilled(Layouts);
}

int32_t TForm1::LastFilledRawLayoutIndex() const
{
    return LastFilled(RawLayouts);
}
