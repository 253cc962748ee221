/*
 * Picks the next mode by a weighted random draw whose whole-number weights are worked out at
 * compile time. The percentages in kRows are checked by covered() and then spread by buildDense()
 * into kDense, which has a cell for each mode, role group and setting row. At run time changeMode
 * maps its arguments to a cell and PerDrawing::choose draws from it; the text overload first
 * fetches mode and setting from the play data. The result is only returned, so a caller that wants
 * the change to last has to store it.
 */
#pragma once
// The mode transition lottery: eight weights per current mode, role group and setting.
#include <array>
#include <cstdint>
#include <string_view>

#include "machine/Mode.h"
#include "machine/PerDrawing.h"
#include "machine/Role.h"

namespace machine {

namespace mode_table {

// Settings a row applies to, one bit per setting 1..6.
constexpr uint8_t S(int a) { return static_cast<uint8_t>(1u << a); }
// Joins the bits so that one row can serve several settings: S(1,2) is 0x02 | 0x04 = 0x06.
constexpr uint8_t S(int a, int b) { return S(a) | S(b); }
// S(1,3,5) gives 0x02 | 0x08 | 0x20 = 0x2A and S(2,4,6) gives 0x54; the two share no bit, so
// together they split the settings cleanly.
constexpr uint8_t S(int a, int b, int c) { return S(a) | S(b) | S(c); }
// Bits 1 to 6 set. Bit 0 stays clear because a setting is used directly as its bit number and
// settings start at 1.
inline constexpr uint8_t S_ALL = 0x7E;

// The editable form of the table, in percent. Draws do not read it; they use the whole numbers
// that buildDense() derives from it.
struct Row {
    int from;
    RoleGroup group;
    uint8_t settings;
    float to[kModeCount];  // weight of each next mode 0..7
};

// Row order is free, because rows are found by their keys. When a mode and group are split by
// setting, the masks must not overlap and must together cover 1 to 6. Percentages may miss 100
// slightly, since a draw is taken against the row's own sum: 96.88 and 3.13 become 63491 and 2051,
// and the draw runs over 65542 values.
inline constexpr Row kRows[] = {
    // from, group, settings,  to 0 ... to 7
    // from mode 0
    {0, G_SUI   , S_ALL,    {     0,      0,  65.63,      0,      0,  31.25,   2.34,   0.78}},
    {0, G_CHEN  , S_ALL,    {     0,      0,  82.81,      0,      0,  15.63,   1.17,   0.39}},
    {0, G_CHEK  , S_ALL,    {     0,      0,     25,      0,      0,  65.63,   7.03,   2.34}},
    {0, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,     50,  42.19,   7.81}},
    {0, G_REA   , S_ALL,    {     0,      0,     25,      0,      0,  65.63,   7.03,   2.34}},
    {0, G_COMMON, S_ALL,    {     0,      0,  82.81,      0,      0,  15.63,   1.17,   0.39}},
    // from mode 1
    {1, G_SUI   , S(1),     {     0,  28.13,     50,      0,      0,  20.31,   1.56,      0}},
    {1, G_SUI   , S(2),     {     0,  20.31,  57.81,      0,      0,  20.31,   1.56,      0}},
    {1, G_SUI   , S(3),     {     0,  26.56,     50,      0,      0,  21.88,   1.56,      0}},
    {1, G_SUI   , S(4),     {     0,  18.75,  59.38,      0,      0,  20.31,   1.56,      0}},
    {1, G_SUI   , S(5),     {     0,     25,     50,      0,      0,  23.44,   1.56,      0}},
    {1, G_SUI   , S(6),     {     0,  17.19,  60.94,      0,      0,  20.31,   1.56,      0}},
    {1, G_CHEN  , S(1),     {     0,  64.06,     25,      0,      0,  10.16,   0.78,      0}},
    {1, G_CHEN  , S(2),     {     0,  51.56,   37.5,      0,      0,  10.16,   0.78,      0}},
    {1, G_CHEN  , S(3),     {     0,  63.28,     25,      0,      0,  10.94,   0.78,      0}},
    {1, G_CHEN  , S(4),     {     0,  50.78,  38.28,      0,      0,  10.16,   0.78,      0}},
    {1, G_CHEN  , S(5),     {     0,   62.5,     25,      0,      0,  11.72,   0.78,      0}},
    {1, G_CHEN  , S(6),     {     0,     50,  39.06,      0,      0,  10.16,   0.78,      0}},
    {1, G_CHEK  , S_ALL,    {     0,  45.31,     25,      0,      0,     25,   4.69,      0}},
    {1, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,     75,  24.22,   0.78}},
    {1, G_REA   , S_ALL,    {     0,  45.31,     25,      0,      0,     25,   4.69,      0}},
    {1, G_COMMON, S(1),     {     0,  64.06,     25,      0,      0,  10.16,   0.78,      0}},
    {1, G_COMMON, S(2),     {     0,  51.56,   37.5,      0,      0,  10.16,   0.78,      0}},
    {1, G_COMMON, S(3),     {     0,  63.28,     25,      0,      0,  10.94,   0.78,      0}},
    {1, G_COMMON, S(4),     {     0,  50.78,  38.28,      0,      0,  10.16,   0.78,      0}},
    {1, G_COMMON, S(5),     {     0,   62.5,     25,      0,      0,  11.72,   0.78,      0}},
    {1, G_COMMON, S(6),     {     0,     50,  39.06,      0,      0,  10.16,   0.78,      0}},
    // from mode 2
    {2, G_SUI   , S(1),     {     0,      0,  23.44,      0,      0,  59.38,  17.18,      0}},
    {2, G_SUI   , S(2),     {     0,      0,  19.53,      0,      0,  64.84,  15.63,      0}},
    {2, G_SUI   , S(3),     {     0,      0,  21.88,      0,      0,  59.38,  18.74,      0}},
    {2, G_SUI   , S(4),     {     0,      0,  17.97,      0,      0,  66.41,  15.62,      0}},
    {2, G_SUI   , S(5),     {     0,      0,  20.31,      0,      0,  59.38,  20.31,      0}},
    {2, G_SUI   , S(6),     {     0,      0,  16.41,      0,      0,  67.97,  15.63,      0}},
    {2, G_CHEN  , S(1),     {     0,      0,  49.22,      0,      0,  42.19,   8.59,      0}},
    {2, G_CHEN  , S(2),     {     0,      0,  39.06,      0,      0,  53.13,   7.81,      0}},
    {2, G_CHEN  , S(3),     {     0,      0,  48.44,      0,      0,  42.19,   9.37,      0}},
    {2, G_CHEN  , S(4),     {     0,      0,  38.28,      0,      0,  53.91,   7.81,      0}},
    {2, G_CHEN  , S(5),     {     0,      0,  47.66,      0,      0,  42.19,  10.15,      0}},
    {2, G_CHEN  , S(6),     {     0,      0,   37.5,      0,      0,  54.69,   7.81,      0}},
    {2, G_CHEK  , S_ALL,    {     0,      0,     25,      0,      0,     50,     25,      0}},
    {2, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,     50,  49.22,   0.78}},
    {2, G_REA   , S_ALL,    {     0,      0,     25,      0,      0,     50,     25,      0}},
    {2, G_COMMON, S(1),     {     0,      0,  49.22,      0,      0,  42.19,   8.59,      0}},
    {2, G_COMMON, S(2),     {     0,      0,  39.06,      0,      0,  53.13,   7.81,      0}},
    {2, G_COMMON, S(3),     {     0,      0,  48.44,      0,      0,  42.19,   9.37,      0}},
    {2, G_COMMON, S(4),     {     0,      0,  38.28,      0,      0,  53.91,   7.81,      0}},
    {2, G_COMMON, S(5),     {     0,      0,  47.66,      0,      0,  42.19,  10.15,      0}},
    {2, G_COMMON, S(6),     {     0,      0,   37.5,      0,      0,  54.69,   7.81,      0}},
    // from mode 3
    {3, G_SUI   , S(1,2),   {     0,     25,  42.19,      0,      0,  31.25,   1.56,      0}},
    {3, G_SUI   , S(3),     {     0,     25,  40.63,      0,      0,  32.81,   1.56,      0}},
    {3, G_SUI   , S(4),     {     0,  23.44,  43.75,      0,      0,  31.25,   1.56,      0}},
    {3, G_SUI   , S(5),     {     0,     25,  39.06,      0,      0,  34.38,   1.56,      0}},
    {3, G_SUI   , S(6),     {     0,  21.88,  45.31,      0,      0,  31.25,   1.56,      0}},
    {3, G_CHEN  , S(1),     {     0,     50,  33.59,      0,      0,  15.63,   0.78,      0}},
    {3, G_CHEN  , S(2),     {     0,  33.59,     50,      0,      0,  15.63,   0.78,      0}},
    {3, G_CHEN  , S(3),     {     0,     50,  32.81,      0,      0,  16.41,   0.78,      0}},
    {3, G_CHEN  , S(4),     {     0,  32.81,  50.78,      0,      0,  15.63,   0.78,      0}},
    {3, G_CHEN  , S(5),     {     0,     50,  32.03,      0,      0,  17.19,   0.78,      0}},
    {3, G_CHEN  , S(6),     {     0,  32.03,  51.56,      0,      0,  15.63,   0.78,      0}},
    {3, G_CHEK  , S_ALL,    {     0,      0,     50,      0,      0,  45.31,   4.69,      0}},
    {3, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,     75,  24.22,   0.78}},
    {3, G_REA   , S_ALL,    {     0,      0,     50,      0,      0,  45.31,   4.69,      0}},
    {3, G_COMMON, S(1),     {     0,     50,  33.59,      0,      0,  15.63,   0.78,      0}},
    {3, G_COMMON, S(2),     {     0,  33.59,     50,      0,      0,  15.63,   0.78,      0}},
    {3, G_COMMON, S(3),     {     0,     50,  32.81,      0,      0,  16.41,   0.78,      0}},
    {3, G_COMMON, S(4),     {     0,  32.81,  50.78,      0,      0,  15.63,   0.78,      0}},
    {3, G_COMMON, S(5),     {     0,     50,  32.03,      0,      0,  17.19,   0.78,      0}},
    {3, G_COMMON, S(6),     {     0,  32.03,  51.56,      0,      0,  15.63,   0.78,      0}},
    // from mode 4
    {4, G_SUI   , S_ALL,    {     0,      0,      0,      0,  91.41,   7.81,   0.78,      0}},
    {4, G_CHEN  , S_ALL,    {     0,      0,      0,      0,   95.7,   3.91,   0.39,      0}},
    {4, G_CHEK  , S_ALL,    {     0,      0,      0,      0,     75,  22.66,   2.34,      0}},
    {4, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,     75,  24.22,   0.78}},
    {4, G_REA   , S_ALL,    {     0,      0,     50,      0,     75,  22.66,   2.34,      0}},
    {4, G_COMMON, S_ALL,    {     0,  65.23,  10.16,  20.31,      0,   3.91,   0.39,      0}},
    // from mode 5
    {5, G_SUI   , S_ALL,    {     0,      0,      0,      0,      0,  98.44,   1.56,      0}},
    {5, G_CHEN  , S_ALL,    {     0,      0,      0,      0,      0,  99.22,   0.78,      0}},
    {5, G_CHEK  , S_ALL,    {     0,      0,      0,      0,      0,  93.75,   6.25,      0}},
    {5, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,      0,    100,      0}},
    {5, G_REA   , S_ALL,    {     0,      0,      0,      0,      0,  93.75,   6.25,      0}},
    {5, G_COMMON, S(1,3,5), {     0,  13.28,   3.91,   7.81,      0,  74.22,   0.78,      0}},
    {5, G_COMMON, S(2,4,6), {     0,  13.28,   3.91,  17.19,      0,  64.84,   0.78,      0}},
    // from mode 6
    {6, G_SUI   , S_ALL,    {     0,      0,      0,      0,      0,      0,  99.22,   0.78}},
    {6, G_CHEN  , S_ALL,    {     0,      0,      0,      0,      0,      0,  99.61,   0.39}},
    {6, G_CHEK  , S_ALL,    {     0,      0,      0,      0,      0,      0,  96.88,   3.13}},
    {6, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,      0,      0,    100}},
    {6, G_REA   , S_ALL,    {     0,      0,      0,      0,      0,      0,  96.88,   3.13}},
    {6, G_COMMON, S_ALL,    {     0,      0,      0,      0,  17.97,      0,  81.64,   0.39}},
    // from mode 7
    {7, G_SUI   , S_ALL,    {     0,      0,      0,      0,      0,      0,      0,    100}},
    {7, G_CHEN  , S_ALL,    {     0,      0,      0,      0,      0,      0,      0,    100}},
    {7, G_CHEK  , S_ALL,    {     0,      0,      0,      0,      0,      0,      0,    100}},
    {7, G_CHEC  , S_ALL,    {     0,      0,      0,      0,      0,      0,      0,    100}},
    {7, G_REA   , S_ALL,    {     0,      0,      0,      0,      0,      0,      0,    100}},
    {7, G_COMMON, S_ALL,    {     0,      0,      0,      0,   9.38,      0,      0,  90.62}},
};

// One cell of the dense table. The sum is kept with the weights so that a draw need not add them
// up again.
struct Weights {
    std::array<uint32_t, kModeCount> w{};
    // The divisor of the draw; it must equal the total of w, or some indexes would get the wrong
    // share. Eight weights of at most 65536 each (100 percent) add up to 524288 at the most, far
    // inside 32 bits.
    uint32_t sum = 0;
};
using Dense = std::array<std::array<std::array<Weights, 6>, kGroupCount>, kModeCount>;

// Takes the setting as 1 to 6, not as a zero-based row, because it is the bit number tested in the
// mask. The first matching row wins, so an overlapping row further down would be ignored silently;
// covered() rules that out.
constexpr const Row* find(int from, int group, int setting) {
    for (const Row& row : kRows)
        if (row.from == from && row.group == group && (row.settings >> setting & 1u)) return &row;
    // Stands for a hole in the table. buildDense() does not test for it and relies on covered()
    // having found a row for each combination.
    return nullptr;
}

// Whole-number weights per mode, group and setting row (the weighted choice's own rounding).
constexpr Dense buildDense() {
    // Must start zeroed, as the sums below are built up by adding.
    Dense d{};
    for (int m = 0; m < kModeCount; ++m)
        for (int g = 0; g < kGroupCount; ++g)
            for (int s = 0; s < 6; ++s) {
                // Cells count settings from 0 and masks from 1, hence s + 1: cell 0 looks for bit
                // 1, which is setting 1.
                const Row* row = find(m, g, s + 1);
                Weights& out = d[m][g][s];
                for (int i = 0; i < kModeCount; ++i) {
                    // For mode 0 with G_SUI, 65.63, 31.25, 2.34 and 0.78 become 43011, 20480, 1534
                    // and 511, together 65536. A draw of 43010 still gives mode 2, while 43011
                    // gives mode 5.
                    out.w[i] = PerDrawing::threshold(row->to[i]);
                    out.sum += out.w[i];
                }
            }
    return d;
}

// Every mode, group and setting has exactly one row.
constexpr bool covered() {
    // Walks the same combinations as buildDense(). A row whose mode lies outside 0..7, or whose
    // mask has none of bits 1 to 6, matches nothing and so goes unnoticed here.
    for (int m = 0; m < kModeCount; ++m)
        for (int g = 0; g < kGroupCount; ++g)
            for (int s = 1; s <= 6; ++s) {
                int n = 0;
                // Each matching row adds 1, so the whole table is scanned instead of stopping at
                // the first match as find() does; that is what reveals duplicates.
                for (const Row& row : kRows) n += row.from == m && row.group == g && (row.settings >> s & 1u);
                // Zero means a hole, two or more an overlap. Widening S(2) to S(1,2) beside an
                // existing S(1) row, for example, makes n 2 for setting 1 and stops the build.
                if (n != 1) return false;
            }
    return true;
}
// Stands ahead of kDense so that a bad edit of the table is reported with this message before
// buildDense() would run into a null row.
static_assert(covered(), "mode table must give one row per mode, group and setting");

// Indexed by mode, group and setting minus 1, which is the order modeRow, roleGroup and settingRow
// supply. Built by the compiler, so a draw costs no table search or rounding.
inline constexpr Dense kDense = buildDense();

}  // namespace mode_table

// Holds no state; its functions are all static. The drawingPer overloads differ in kind: with
// eight weights it draws a random index, with no arguments it returns a fixed mode.
class ModeChange {
public:
    // Weighted choice over eight weights: index 0..7.
    static int drawingPer(float w0, float w1, float w2, float w3, float w4, float w5, float w6, float w7) {
        // These weights arrive at run time, so they are rounded here on each call by the same rule
        // as the table. Zero and negative weights become 0 and cannot be drawn.
        const std::array<uint32_t, kModeCount> w{PerDrawing::threshold(w0), PerDrawing::threshold(w1),
                                                 PerDrawing::threshold(w2), PerDrawing::threshold(w3),
                                                 PerDrawing::threshold(w4), PerDrawing::threshold(w5),
                                                 PerDrawing::threshold(w6), PerDrawing::threshold(w7)};
        // With 25 and 75 as the first two weights and the rest 0, the whole numbers are 16384 and
        // 49152: a remainder below 16384 gives 0, any other gives 1. If all weights are 0 the
        // result is 0.
        return PerDrawing::choose(w);
    }
    // The mode a new visit starts in.
    static int drawingPer() { return 1; }

    // Next mode for the current mode and setting of the play data; stores nothing.
    static int changeMode(std::string_view role);
    // Works only from its arguments, so it can be used without touching the play data. The mode
    // comes before the setting, and both are plain ints.
    static int changeMode(Role r, int mode, int settei) {
        // The row helpers keep the index in range: mode 9 reads as mode 1 and setting 0 as setting
        // 1. The group needs no such check, since roleGroup returns only 0 to 5.
        const auto& row = mode_table::kDense[modeRow(mode)][roleGroup(r)][settingRow(settei)];
        // The current mode can be drawn again, so an unchanged result is normal: from mode 7 with
        // G_SUI the only weight is at index 7, and the answer is always 7.
        return PerDrawing::choose(row.w, row.sum);
    }
};

}  // namespace machine
