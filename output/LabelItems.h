#pragma once
// The label records of a plan, built without any widget: one list in
// cutting-layout order from the layouts themselves, and two lists in
// cutting-report order from the totals tables (one record per totals row
// with its quantity, one record per piece). The totals tables are read by
// the column kinds in their header cells and by the custom data of their
// cells, so the configured column order and a sorted grid change nothing
// but the order of the rows.

#include "CellTable.h"
#include "Cutpanel.h"
#include "Eticheta.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Which labels are wanted.
struct TLabelKinds
{
    bool Panels = false;
    bool Parts = true;
    bool Offcuts = false;
};

// The words of the captions.
struct TLabelWords
{
    QString Panel = QStringLiteral("Panel");
    QString Part = QStringLiteral("Part");
    QString Offcut = QStringLiteral("Offcut");

    // The words of the interface texts in force.
    static TLabelWords Current();
};

// Called after each step (a copy of a layout, a totals row); returns true
// when the building is to stop.
using TLabelStep = std::function<bool()>;

// The labels of every copy of every layout, in list order. An offcut is a
// free rectangle that the plan counts as one under the settings in force.
void BuildLayoutOrderLabels(const std::vector<std::unique_ptr<TCutPanel>> &layouts, const TLabelKinds &kinds,
                            const TLabelWords &words, TEtichetaList &list, const TLabelStep &step);

// The grouped entries and the pieces of the panel, part and offcut totals.
// A stop ends the loop of the table being read; every later loop then
// reads its first row only (the stop stays asked for).
void BuildReportOrderLabels(const TCellTable &panels, const TCellTable &parts, const TCellTable &offcuts,
                            const TLabelKinds &kinds, const TLabelWords &words, TEtichetaList &entries,
                            TEtichetaList &pieces, const TLabelStep &step);
