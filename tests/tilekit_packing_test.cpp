// The packing of the tiles' colour sets into a console's sub-palettes,
// called directly, against a first fit written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "tilekit/palette_packing.h"

namespace {

using Family = std::vector<tilekit::ColourSet>;

// A first fit of the sets sorted by size, largest first (ties in their
// order), each into the first sub-palette where it fits; `distinct` takes
// each different set once.
bool first_fit_packs(const Family& sets, bool distinct, int bins, int capacity) {
    std::vector<Family::value_type> order = sets;
    if (distinct) {
        std::vector<Family::value_type> once;
        for (const auto& s : order)
            if (std::find(once.begin(), once.end(), s) == once.end()) once.push_back(s);
        order = once;
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<std::set<uint16_t>> filled(static_cast<size_t>(bins));
    for (const auto& s : order) {
        bool placed = false;
        for (auto& bin : filled) {
            std::set<uint16_t> joined = bin;
            joined.insert(s.begin(), s.end());
            if (joined.size() <= size_t(capacity)) {
                bin = joined;
                placed = true;
                break;
            }
        }
        if (!placed) return false;
    }
    return true;
}

// Random families of sets, drawn around a few themes so that they share
// colours as the tiles of a work do: whenever a first fit packs them, so
// does tilekit, and what it returns is always a true packing.
TEST(TilekitPacking, PacksWheneverAFirstFitBySizeDoes) {
    std::mt19937 rng(2024);
    int packed_by_first_fit = 0, not_packed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int bins = 1 << (rng() % 5), capacity = rng() % 2 ? 3 : 15;
        const int themes = 1 + int(rng() % uint32_t(bins + 2)), universe = capacity * (bins + 1);
        std::vector<std::vector<uint16_t>> theme(static_cast<size_t>(themes));
        for (auto& t : theme)
            for (int k = 0; k < capacity; ++k) t.push_back(uint16_t(rng() % uint32_t(universe)));
        Family sets(1 + rng() % 40);
        for (auto& s : sets) {
            const auto& t = theme[rng() % theme.size()];
            for (uint16_t c : t)
                if (rng() % 3) s.push_back(c);
            if (rng() % 8 == 0) s.push_back(uint16_t(rng() % uint32_t(universe)));
            std::sort(s.begin(), s.end());
            s.erase(std::unique(s.begin(), s.end()), s.end());
            if (s.size() > size_t(capacity)) s.resize(size_t(capacity));
        }
        const tilekit::Packing p = tilekit::pack_colour_sets(sets, bins, capacity);
        const bool first_fit = first_fit_packs(sets, true, bins, capacity) || first_fit_packs(sets, false, bins, capacity);
        ASSERT_TRUE(p.packed || !first_fit) << "trial " << trial;
        packed_by_first_fit += first_fit;
        not_packed += !p.packed;
        ASSERT_EQ(p.bins.size(), size_t(bins));
        ASSERT_EQ(p.bin_of_set.size(), sets.size());
        for (const auto& bin : p.bins) {
            ASSERT_LE(bin.size(), size_t(capacity));
            ASSERT_TRUE(std::is_sorted(bin.begin(), bin.end()));
        }
        for (size_t s = 0; s < sets.size(); ++s) {
            const int b = p.bin_of_set[s];
            ASSERT_EQ(b < 0, std::find(p.left_out.begin(), p.left_out.end(), int(s)) != p.left_out.end());
            if (b >= 0) {
                const auto& bin = p.bins[size_t(b)];
                ASSERT_TRUE(std::includes(bin.begin(), bin.end(), sets[s].begin(), sets[s].end()));
            }
        }
        ASSERT_EQ(p.packed, p.left_out.empty());
    }
    // The sample holds both kinds.
    EXPECT_GT(packed_by_first_fit, 500);
    EXPECT_GT(not_packed, 300);
}

// A first fit puts {3} beside {1, 2}, where it leaves no room for {5} and
// {6}; the best fit puts it with {3, 4}, and all five pack.
TEST(TilekitPacking, ABestFitPacksWhatAFirstFitLeavesOut) {
    const Family sets = {{1, 2}, {3, 4}, {3}, {5}, {6}};
    ASSERT_FALSE(first_fit_packs(sets, true, 2, 3));
    ASSERT_FALSE(first_fit_packs(sets, false, 2, 3));
    const tilekit::Packing p = tilekit::pack_colour_sets(sets, 2, 3);
    ASSERT_TRUE(p.packed);
    EXPECT_EQ(p.bin_of_set, (std::vector<int>{0, 1, 1, 0, 1}));
    EXPECT_EQ(p.bins, (std::vector<tilekit::ColourSet>{{1, 2, 5}, {3, 4, 6}}));
}

}  // namespace
