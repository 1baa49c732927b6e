#pragma once
// The benchmark jobs, made deterministically from fixed seeds, and a whole
// run over their materials (every step searched, the chosen panel cut and
// the quantities booked back, as the run does with its tables).
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Arithmetic.h"
#include "Search.h"

namespace bench {

constexpr int32_t Unlimited = 9999999;
constexpr int32_t Mm = 100; // hundredths of a millimetre

struct TPartKind {
    int32_t Length, Width, Quantity;
    bool AllowTurn;
};

struct TStockKind {
    int32_t Length, Width, Quantity;
};

struct TMaterialJob {
    std::string Material;
    std::vector<TStockKind> Stock;
    std::vector<TPartKind> Parts;
};

struct TJob {
    std::string Name;
    int32_t Trim = 10 * Mm;
    int32_t Kerf = 4 * Mm;
    std::vector<TMaterialJob> Materials;
};

// `pieces` shared among `kinds` part kinds, each at least one.
inline std::vector<int32_t> Quantities(std::mt19937 &rng, int kinds, int pieces)
{
    std::vector<int32_t> q(kinds, 1);
    std::uniform_int_distribution<int> pick(0, kinds - 1);
    for (int i = kinds; i < pieces; ++i)
        ++q[pick(rng)];
    return q;
}

inline std::vector<TPartKind> PartKinds(std::mt19937 &rng, int kinds, int pieces, int minL, int maxL, int minW,
                                        int maxW, bool halfTurnable)
{
    std::vector<TPartKind> parts;
    const std::vector<int32_t> q = Quantities(rng, kinds, pieces);
    for (int i = 0; i < kinds; ++i) {
        const int32_t l = std::uniform_int_distribution<int>(minL, maxL)(rng) * Mm;
        const int32_t w = std::uniform_int_distribution<int>(minW, maxW)(rng) * Mm;
        parts.push_back({l, w, q[i], halfTurnable ? i % 2 == 0 : true});
    }
    return parts;
}

// One material, three stock types, 40 part kinds of 80 to 2000 mm, 250 pieces, half turnable.
inline TJob CabinetJob()
{
    std::mt19937 rng(1001);
    TJob job;
    job.Name = "cabinet";
    TMaterialJob m{"MDF 18", {{2800 * Mm, 2070 * Mm, Unlimited}, {2500 * Mm, 1250 * Mm, Unlimited},
                              {2070 * Mm, 1000 * Mm, Unlimited}}, {}};
    m.Parts = PartKinds(rng, 40, 250, 80, 2000, 80, 1000, true);
    job.Materials.push_back(std::move(m));
    return job;
}

// Four materials of four stock types each, 200 part kinds, 2500 pieces.
inline TJob LargeJob()
{
    std::mt19937 rng(2002);
    TJob job;
    job.Name = "large";
    const TStockKind sizes[][4] = {
        {{2800 * Mm, 2070 * Mm, Unlimited}, {2500 * Mm, 1250 * Mm, Unlimited}, {2070 * Mm, 1000 * Mm, Unlimited}, {1250 * Mm, 1250 * Mm, 40}},
        {{3050 * Mm, 1220 * Mm, Unlimited}, {2440 * Mm, 1220 * Mm, Unlimited}, {2800 * Mm, 1300 * Mm, 25}, {1830 * Mm, 1220 * Mm, Unlimited}},
        {{2800 * Mm, 2070 * Mm, 30}, {2620 * Mm, 2070 * Mm, Unlimited}, {2070 * Mm, 1400 * Mm, Unlimited}, {1400 * Mm, 1000 * Mm, Unlimited}},
        {{4100 * Mm, 1300 * Mm, Unlimited}, {3660 * Mm, 1830 * Mm, Unlimited}, {2500 * Mm, 1830 * Mm, Unlimited}, {2000 * Mm, 1000 * Mm, 60}},
    };
    for (int i = 0; i < 4; ++i) {
        TMaterialJob m{"Board " + std::to_string(i + 1), {sizes[i], sizes[i] + 4}, {}};
        m.Parts = PartKinds(rng, 50, 625, 80, 2000, 80, 1000, true);
        job.Materials.push_back(std::move(m));
    }
    return job;
}

// 150 part kinds, 543 pieces of 80 to 1400 by 60 to 800 mm, every part
// turnable, one unlimited 2800 x 2070 stock type.
inline TJob Job543()
{
    std::mt19937 rng(543);
    TJob job;
    job.Name = "543 pieces";
    TMaterialJob m{"Birch", {{2800 * Mm, 2070 * Mm, Unlimited}}, {}};
    m.Parts = PartKinds(rng, 150, 543, 80, 1400, 60, 800, false);
    job.Materials.push_back(std::move(m));
    return job;
}

// The requests of one material as the run collects them: record order, then largest area first.
inline TQueryList PartRequests(const TMaterialJob &m)
{
    TQueryList list;
    int32_t rec = 0;
    for (const TPartKind &p : m.Parts) {
        ++rec;
        const std::string number = std::to_string(rec);
        auto q = std::make_unique<TQueryItem>(p.Length, p.Width, p.Quantity, rec, p.AllowTurn, 0, 0, m.Material,
                                              std::string("part ").append(number), std::string("P").append(number));
        q->RecNo = rec;
        q->Area = Arithmetic::RequestArea(p.Length, p.Width);
        list.push_back(std::move(q));
    }
    OrderByArea(list);
    return list;
}

inline TQueryList StockRequests(const TMaterialJob &m, int32_t trim)
{
    TQueryList list;
    int32_t rec = 0;
    for (const TStockKind &s : m.Stock) {
        auto q = std::make_unique<TQueryItem>();
        q->RecNo = q->Number = ++rec;
        q->Material = m.Material;
        q->Quantity = s.Quantity;
        q->Length = s.Length;
        q->Width = s.Width;
        q->MarginX = q->MarginY = trim;
        q->Area = Arithmetic::RequestArea(s.Length, s.Width);
        list.push_back(std::move(q));
    }
    OrderByArea(list);
    return list;
}

struct TRunResult {
    int32_t Panels = 0;
    int32_t Placed = 0;
    int32_t Steps = 0;
    std::vector<std::string> Records; // every cut panel's layout record, in order
};

// A whole run of the job; `speedUps` null for the literal search.
inline TRunResult RunJob(const TJob &job, bool full, const TSpeedUps *speedUps, bool keepRecords = false)
{
    TSearchSettings settings;
    settings.Kerf = job.Kerf;
    settings.MinOffcutLength = 200 * Mm;
    settings.MinOffcutWidth = 100 * Mm;
    settings.Direction = CutAutomatic;
    settings.Full = full;
    TRunResult result;
    TMaterialEvents events;
    events.StepStarting = [&] {
        ++result.Steps;
        return false;
    };
    events.PanelCut = [&](TPanelCut &cut) {
        if (keepRecords)
            result.Records.push_back(cut.Panel->SaveToString());
    };
    for (const TMaterialJob &m : job.Materials) {
        TQueryList parts = PartRequests(m);
        TQueryList stock = StockRequests(m, job.Trim);
        const TMaterialResult r = RunMaterial(parts, stock, settings, events, speedUps);
        result.Panels += r.Panels;
        result.Placed += r.Placed;
    }
    return result;
}

} // namespace bench
