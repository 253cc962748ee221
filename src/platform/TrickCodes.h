#pragma once
// Build settings: the hidden codes entered by ten swipes on the title. A build can replace
// any of them without a code change, e.g. -DPALMORA_TRICK_CODE_1='"上上上上上下下下下下"'.
// Each code is ten of 上 下 左 右 (up, down, left, right); the five must all differ.
// The checks below refuse a build whose table breaks either rule.
#include <array>
#include <string_view>

#ifndef PALMORA_TRICK_CODE_1
#define PALMORA_TRICK_CODE_1 "上上下下左右左右上下"  // 4000 auto-turbo plays, once
#endif
#ifndef PALMORA_TRICK_CODE_2
#define PALMORA_TRICK_CODE_2 "右右右左左左上上下下"  // 1000 auto-turbo plays, once
#endif
#ifndef PALMORA_TRICK_CODE_3
#define PALMORA_TRICK_CODE_3 "左右左右上下上下右左"  // 2000 auto-turbo plays, once
#endif
#ifndef PALMORA_TRICK_CODE_4
#define PALMORA_TRICK_CODE_4 "下上下上右左右左下上"  // 3000 auto-turbo plays, once
#endif
#ifndef PALMORA_TRICK_CODE_5
#define PALMORA_TRICK_CODE_5 "上下左右上下左右上上"  // bonuses finish at once, every time
#endif

namespace platform::trick_codes {

inline constexpr int kLength = 10;  // swipes per code
// Indexed by swipe direction code - 1 (1 up, 2 down, 3 left, 4 right). UTF-8, three bytes each.
inline constexpr std::array<std::string_view, 4> kDirections{"上", "下", "左", "右"};

// Tried in this order.
inline constexpr std::array<std::string_view, 5> kCodes{PALMORA_TRICK_CODE_1, PALMORA_TRICK_CODE_2,
                                                        PALMORA_TRICK_CODE_3, PALMORA_TRICK_CODE_4,
                                                        PALMORA_TRICK_CODE_5};

// Whether a text is exactly kLength direction characters.
constexpr bool isCode(std::string_view s) {
    int n = 0;
    while (!s.empty()) {
        bool found = false;
        for (std::string_view d : kDirections) {
            if (s.substr(0, d.size()) == d) {
                s.remove_prefix(d.size());
                found = true;
                break;
            }
        }
        if (!found) return false;
        ++n;
    }
    return n == kLength;
}

constexpr bool validTable() {
    for (size_t i = 0; i < kCodes.size(); ++i) {
        if (!isCode(kCodes[i])) return false;
        for (size_t j = 0; j < i; ++j)
            if (kCodes[i] == kCodes[j]) return false;
    }
    return true;
}
static_assert(validTable(), "each hidden code is ten of 上下左右, and the five codes differ");

}  // namespace platform::trick_codes
