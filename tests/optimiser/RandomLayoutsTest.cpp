// Properties of many random fills: the layout is sound whatever the
// sizes, kerf, trims, margins, threshold, turning, direction and loop.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "OptimiserTestSupport.h"

namespace {

// Describes one random fill: the panel, kerf, trims, threshold and direction, whether turning is
// allowed, which optimiser runs (extended or quick), and whether the run is a trial. Each kind's l
// and w already include twice its margins.
struct FillSetup {
    int32_t length, width, kerf, trimX, trimY, threshold, direction;
    bool rotate, extended, trial;
    std::vector<std::tuple<int32_t, int32_t, int32_t, bool, int32_t, int32_t>> kinds; // l, w, qty, turn, mx, my
};

std::string Describe(const FillSetup &s)
{
    std::ostringstream out;
    out << "panel " << s.length << "x" << s.width << " kerf " << s.kerf << " trims " << s.trimX << ","
        << s.trimY << " threshold " << s.threshold << " direction " << s.direction << " rotate "
        << s.rotate << (s.extended ? " extended" : " quick") << (s.trial ? " trial" : " real") << " parts";
    for (auto [l, w, q, t, mx, my] : s.kinds)
        out << " " << l << "x" << w << "*" << q << (t ? "t" : "") << "+" << mx << "," << my;
    return out.str();
}

FillSetup RandomSetup(std::mt19937 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Whole millimetres or hundredths.
    auto size = [&](int loMm, int hiMm) { return pick(0, 1) ? pick(loMm, hiMm) * 100 : pick(loMm * 100, hiMm * 100); };
    FillSetup s{};
    // Sizes are in hundredths, so size(300, 3000) spans 300 mm to 3000 mm, for example 150000 for
    // 1500 mm.
    s.length = size(300, 3000);
    s.width = size(300, 2100);
    s.kerf = pick(0, 3) == 0 ? 0 : size(0, 10);
    s.trimX = pick(0, 1) ? 0 : size(0, 20);
    s.trimY = pick(0, 1) ? 0 : size(0, 20);
    s.threshold = pick(1, 100);
    // One setup in ten draws a direction from -2 to 5, so the optimiser also sees values outside 0
    // to 2.
    s.direction = pick(0, 9) == 0 ? pick(-2, 5) : pick(0, 2);
    s.rotate = pick(0, 1);
    s.extended = pick(0, 2) == 0;
    s.trial = pick(0, 1);
    // The extended optimiser gets at most 5 kinds of at most 6 parts each. The quick one gets up
    // to 8 kinds of up to 12.
    const int kinds = pick(1, s.extended ? 5 : 8);
    for (int i = 0; i < kinds; ++i) {
        const int32_t mx = pick(0, 3) == 0 ? pick(0, 300) : 0;
        const int32_t my = pick(0, 3) == 0 ? pick(0, 300) : 0;
        // Now and then a part thinner than the kerf, down to 0.01 mm.
        const int32_t l = pick(0, 5) == 0 ? pick(1, 1500) : size(20, s.length / 200 + 60);
        const int32_t w = pick(0, 5) == 0 ? pick(1, 1500) : size(20, s.width / 200 + 60);
        // The margins are added back so that Request's subtraction yields the drawn l and w as the
        // stored size.
        s.kinds.emplace_back(l + 2 * mx, w + 2 * my, pick(1, s.extended ? 6 : 12), pick(0, 1), mx, my);
    }
    return s;
}

bool Overlap(int64_t x1, int64_t l1, int64_t x2, int64_t l2)
{
    // The ranges are half-open: 0+100 and 100+50 touch but do not overlap. Taking int64 keeps x +
    // l from overflowing int32.
    return x1 < x2 + l2 && x2 < x1 + l1;
}

// What must hold of every layout; empty when it does.
std::string Problems(const TCutPanel &panel)
{
    std::ostringstream out;
    // Positions are checked against the usable length and width, so the test treats part and
    // rectangle coordinates as measured within the usable area.
    const int32_t UL = panel.UsableLength, UW = panel.UsableWidth, k = panel.Kerf;
    const auto &parts = panel.Parts;
    // A panel with no usable area counts as sound only when it holds no parts. The other checks
    // are skipped for it.
    if (UL <= 0 || UW <= 0)
        return parts.empty() ? "" : "parts on a panel without usable area";
    for (size_t i = 0; i < parts.size(); ++i) {
        const TCutPart &a = *parts[i];
        if (a.X < 0 || a.Y < 0 || a.X + a.Length > UL || a.Y + a.Width > UW)
            out << "part " << i << " outside; ";
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const TCutPart &b = *parts[j];
            const bool overlapX = Overlap(a.X, a.Length, b.X, b.Length);
            const bool overlapY = Overlap(a.Y, a.Width, b.Y, b.Width);
            if (overlapX && overlapY)
                out << "parts " << i << " and " << j << " overlap; ";
            // A cut separates them along the axis where they do not overlap;
            // the saw needs a kerf there.
            const int64_t gapX = std::max<int64_t>(int64_t(b.X) - (a.X + a.Length), int64_t(a.X) - (b.X + b.Length));
            const int64_t gapY = std::max<int64_t>(int64_t(b.Y) - (a.Y + a.Width), int64_t(a.Y) - (b.Y + b.Width));
            // The pair passes when they overlap on one axis and are at least a kerf apart on the
            // other, or overlap on neither axis and are a kerf apart on at least one. With kerf 0,
            // touching parts pass.
            if (!(overlapY && gapX >= k) && !(overlapX && gapY >= k) && !(!overlapX && !overlapY && (gapX >= k || gapY >= k)))
                out << "parts " << i << " and " << j << " closer than a kerf; ";
        }
    }
    for (size_t i = 0; i < panel.FreeRects.size(); ++i) {
        const TCutSubPanel &r = *panel.FreeRects[i];
        // A free rectangle must be non-empty, lie within the usable area and cover no part. It may
        // touch a part.
        if (r.X < 0 || r.Y < 0 || r.Length <= 0 || r.Width <= 0 || r.X + r.Length > UL || r.Y + r.Width > UW)
            out << "free " << i << " outside; ";
        for (size_t j = 0; j < parts.size(); ++j)
            if (Overlap(r.X, r.Length, parts[j]->X, parts[j]->Length) && Overlap(r.Y, r.Width, parts[j]->Y, parts[j]->Width))
                out << "free " << i << " overlaps part " << j << "; ";
    }
    return out.str();
}

} // namespace

TEST(RandomLayouts, FillsAreSound)
{
    // A fixed seed draws the same 3000 setups on every run, and SCOPED_TRACE prints the failing
    // one, so a failure can be reproduced.
    std::mt19937 rng(20240611);
    const int fills = 3000;
    size_t totalParts = 0; double totalUsed = 0;
    for (int n = 0; n < fills; ++n) {
        const FillSetup s = RandomSetup(rng);
        SCOPED_TRACE(Describe(s));
        TQueryList requests;
        int32_t number = 0;
        for (auto [l, w, q, t, mx, my] : s.kinds)
            requests.push_back(Request(l, w, q, ++number, t, mx, my));
        // The quantities are copied first because a real fill lowers them.
        std::vector<int32_t> before;
        for (const auto &q : requests)
            before.push_back(q->Quantity);

        TCutPanel panel(0, 0, s.length, s.width, s.kerf, s.trimX, s.trimY, "MDF", "");
        if (s.extended)
            panel.OptimizeExtended(requests, s.trial, s.threshold, s.rotate, s.direction);
        else
            panel.Optimize(requests, s.trial, s.threshold, s.rotate, s.direction);

        const std::string problems = Problems(panel);
        ASSERT_EQ(problems, "");

        std::map<int32_t, int32_t> placed;
        for (const auto &p : panel.Parts)
            ++placed[p->Number];
        for (size_t i = 0; i < requests.size(); ++i)
            ASSERT_EQ(requests[i]->Quantity, before[i] - (s.trial ? 0 : placed[requests[i]->Number]));

        for (float f : {panel.UsedAreaPercent(), panel.OffcutAreaPercent(), panel.ScrapAreaPercent(),
                        panel.LargestFreeAreaPercent(), panel.KerfAreaPercent()})
            ASSERT_TRUE(f >= 0.0f && f <= 100.0f) << f;

        // The saved record must load into a blank panel, save back to the same text and describe
        // the same layout as the original.
        const std::string record = panel.SaveToString();
        TCutPanel read(0, 0, 0, 0, 0, 0, 0, "", "");
        // The blank panel's rectangles are cleared, as in EmptyPanel, so only the loaded
        // rectangles remain.
        read.FreeRects.clear();
        ASSERT_TRUE(read.LoadFromString(record));
        ASSERT_EQ(read.SaveToString(), record);
        ASSERT_TRUE(read.SameLayoutAs(panel));
        totalParts += panel.Parts.size();
        totalUsed += panel.UsedAreaPercent();
    }
    // The fills must be real layouts, not mostly empty panels.
    EXPECT_GT(totalParts, size_t(fills) * 5);
    EXPECT_GT(totalUsed / fills, 40.0);
}
