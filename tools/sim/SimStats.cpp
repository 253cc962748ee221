/*
 * Adds up per-setting figures and turns them into bytes and back for the trip between processes.
 * The two directions walk the same fields in the same order, one 64-bit value at a time, so a
 * field added to one must be added to the other at the same place. Values keep the machine's own
 * byte order and carry no tags.
 */
#include "SimStats.h"

#include <cstring>

namespace sim {

// The setting is neither compared nor changed; the caller pairs equal settings. Day balances are
// appended, so their order follows the order of the calls.
void SettingStats::merge(const SettingStats& o) {
    visits += o.visits;
    games += o.games;
    normalGames += o.normalGames;
    big += o.big;
    reg += o.reg;
    paid += o.paid;
    bet += o.bet;
    for (size_t i = 0; i < roles.size(); ++i) roles[i] += o.roles[i];
    for (size_t i = 0; i < modeGames.size(); ++i) modeGames[i] += o.modeGames[i];
    medalEnd.insert(medalEnd.end(), o.medalEnd.begin(), o.medalEnd.end());
}

namespace {
void put(std::string& out, int64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
bool get(const std::string& in, size_t& at, int64_t& v) {
    if (at + sizeof v > in.size()) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}
}  // namespace

void serialize(const std::vector<SettingStats>& stats, std::string& out) {
    put(out, static_cast<int64_t>(stats.size()));
    for (const SettingStats& s : stats) {
        put(out, s.setting);
        for (int64_t v : {s.visits, s.games, s.normalGames, s.big, s.reg, s.paid, s.bet}) put(out, v);
        for (int64_t v : s.roles) put(out, v);
        for (int64_t v : s.modeGames) put(out, v);
        put(out, static_cast<int64_t>(s.medalEnd.size()));
        for (int64_t v : s.medalEnd) put(out, v);
    }
}

bool deserialize(const std::string& in, std::vector<SettingStats>& stats) {
    size_t at = 0;
    int64_t n = 0;
    if (!get(in, at, n) || n < 0 || n > 64) return false;
    stats.assign(static_cast<size_t>(n), {});
    for (SettingStats& s : stats) {
        int64_t setting = 0, count = 0;
        if (!get(in, at, setting)) return false;
        s.setting = static_cast<int>(setting);
        for (int64_t* v : {&s.visits, &s.games, &s.normalGames, &s.big, &s.reg, &s.paid, &s.bet})
            if (!get(in, at, *v)) return false;
        for (int64_t& v : s.roles)
            if (!get(in, at, v)) return false;
        for (int64_t& v : s.modeGames)
            if (!get(in, at, v)) return false;
        // The count must fit the bytes left: with 24 bytes, 3 is accepted and 4 refused, before
        // resize allocates anything. Dividing avoids an overflow in count times 8.
        if (!get(in, at, count) || count < 0 || static_cast<size_t>(count) > (in.size() - at) / sizeof(int64_t))
            return false;
        s.medalEnd.resize(static_cast<size_t>(count));
        for (int64_t& v : s.medalEnd)
            if (!get(in, at, v)) return false;
    }
    // Leftover bytes mean the two sides disagree on the layout.
    return at == in.size();
}

}  // namespace sim
