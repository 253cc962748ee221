#pragma once
// Counters a save file can push to any value: adding stops at the ends of int instead of
// overflowing, so a hand-edited 2147483647 stays there.
#include <limits>

namespace datastore {

inline void satAdd(int& field, int n) {
    if (__builtin_add_overflow(field, n, &field))
        field = n > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// The visit's figures are also moved by plain arithmetic in the game's books (a game's
// pay, the day's total in yen at 20 per medal), so a loaded visit is kept to a range that
// arithmetic cannot leave: far beyond any real visit of at most 10400 games.
inline constexpr int kVisitFigureLimit = 1 << 26;
inline int visitFigure(int v) {
    return v > kVisitFigureLimit ? kVisitFigureLimit : v < -kVisitFigureLimit ? -kVisitFigureLimit : v;
}

}  // namespace datastore
