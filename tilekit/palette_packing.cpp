#include "tilekit/palette_packing.h"

#include <algorithm>

namespace tilekit {

namespace {

size_t union_size(const ColourSet& a, const ColourSet& b) {
    size_t i = 0, j = 0, n = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] < b[j]) ++i;
        else if (b[j] < a[i]) ++j;
        else ++i, ++j;
        ++n;
    }
    return n + (a.size() - i) + (b.size() - j);
}

void merge_into(ColourSet& bin, const ColourSet& set) {
    for (uint16_t c : set)
        if (!std::binary_search(bin.begin(), bin.end(), c)) bin.insert(std::upper_bound(bin.begin(), bin.end(), c), c);
}

enum class Fit { First, Best };

// Places the sets of `order` one by one; every other set takes the bin of
// the set it repeats (`first_of`).
Packing attempt(const std::vector<ColourSet>& sets, const std::vector<int>& order, const std::vector<int>& first_of,
                int bins, size_t capacity, Fit fit) {
    Packing p;
    p.bins.assign(size_t(bins), {});
    p.bin_of_set.assign(sets.size(), -1);
    for (int s : order) {
        int chosen = -1;
        size_t chosen_size = 0;
        for (int b = 0; b < bins; ++b) {
            const size_t size = union_size(p.bins[size_t(b)], sets[size_t(s)]);
            if (size > capacity) continue;
            const size_t growth = size - p.bins[size_t(b)].size();
            if (chosen < 0 || growth < chosen_size) chosen = b, chosen_size = growth;
            if (fit == Fit::First || growth == 0) break;
        }
        p.bin_of_set[size_t(s)] = chosen;
        if (chosen >= 0) merge_into(p.bins[size_t(chosen)], sets[size_t(s)]);
    }
    p.packed = true;
    for (size_t s = 0; s < sets.size(); ++s) {
        if (p.bin_of_set[s] < 0 && first_of[s] != int(s)) p.bin_of_set[s] = p.bin_of_set[size_t(first_of[s])];
        if (p.bin_of_set[s] < 0) {
            p.packed = false;
            p.left_out.push_back(int(s));
        }
    }
    return p;
}

// Largest first; among sets of one size, in the order given.
void by_size(std::vector<int>& order, const std::vector<ColourSet>& sets) {
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = sets[size_t(a)].size(), y = sets[size_t(b)].size();
        return x != y ? x > y : a < b;
    });
}

}  // namespace

Packing pack_colour_sets(const std::vector<ColourSet>& sets, int bins, int capacity) {
    // Equal sets side by side, each then taking the first of its kind.
    std::vector<int> first_of(sets.size()), distinct, every(sets.size()), itself(sets.size());
    for (size_t s = 0; s < sets.size(); ++s) every[s] = itself[s] = int(s);
    std::vector<int> alike = every;
    std::sort(alike.begin(), alike.end(), [&](int a, int b) {
        return sets[size_t(a)] != sets[size_t(b)] ? sets[size_t(a)] < sets[size_t(b)] : a < b;
    });
    for (size_t i = 0; i < alike.size(); ++i) {
        const int s = alike[i];
        const bool repeats = i > 0 && sets[size_t(s)] == sets[size_t(alike[i - 1])];
        first_of[size_t(s)] = repeats ? first_of[size_t(alike[i - 1])] : s;
    }
    for (int s : every)
        if (first_of[size_t(s)] == s) distinct.push_back(s);
    by_size(distinct, sets);
    by_size(every, sets);

    Packing first = attempt(sets, distinct, first_of, bins, size_t(capacity), Fit::First);
    if (first.packed) return first;
    Packing again = attempt(sets, every, itself, bins, size_t(capacity), Fit::First);
    if (again.packed) return again;
    Packing best = attempt(sets, distinct, first_of, bins, size_t(capacity), Fit::Best);
    if (best.packed) return best;
    return first;
}

}  // namespace tilekit
