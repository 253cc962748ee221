#pragma once
// Role identifiers. A role travels as text (std::string_view) at every interface, but the
// text is always one of the interned strings below, so it can be mapped back to its index
// by pointer arithmetic instead of string comparison. Any other text still works: it is
// compared letter by letter once and then treated like its interned twin.
#include <cstdint>
#include <functional>
#include <string_view>

namespace machine {

// Order matters: the drawn roles come first, in the order the role list is built.
enum class Role : uint8_t {
    Bell, Rep, Sui, CheN, CheK, CheC, Rea, Nil,  // drawn by the role lottery
    STOCK, Etc, BIG, REG,                         // stand where a role stands, never drawn
    Unknown,                                      // any other identifier
};

inline constexpr int kDrawnRoles = 8;
inline constexpr int kRoleCount = 13;  // including Unknown

namespace detail {
// One fixed-size slot per role, so a pointer into the pool gives the index by division.
inline constexpr int kSlot = 8;
inline constexpr char kRolePool[kRoleCount][kSlot] = {
    "Bell", "Rep", "Sui", "CheN", "CheK", "CheC", "Rea", "Nil",
    "STOCK", "Etc", "BIG", "REG", "",
};
inline constexpr uint8_t kRoleLen[kRoleCount] = {4, 3, 3, 4, 4, 4, 3, 3, 5, 3, 3, 3, 0};
Role roleOfText(std::string_view id);  // the slow path for foreign strings
}  // namespace detail

// The interned text of a role.
constexpr std::string_view roleName(Role r) {
    const auto i = static_cast<int>(r);
    return {detail::kRolePool[i], detail::kRoleLen[i]};
}

// The role an identifier names; Unknown for anything else.
inline Role roleOf(std::string_view id) {
    const auto base = reinterpret_cast<std::uintptr_t>(&detail::kRolePool[0][0]);
    const auto p = reinterpret_cast<std::uintptr_t>(id.data());
    if (p >= base && p < base + sizeof(detail::kRolePool)) {
        const auto off = p - base;
        const auto i = off / detail::kSlot;
        if (off % detail::kSlot == 0 && id.size() == detail::kRoleLen[i]) return static_cast<Role>(i);
    }
    return detail::roleOfText(id);
}

inline constexpr bool isDrawnRole(Role r) { return static_cast<int>(r) < kDrawnRoles; }

// The interned identifiers, for callers that name a role.
namespace role {
inline constexpr std::string_view Bell = roleName(Role::Bell);
inline constexpr std::string_view Rep = roleName(Role::Rep);
inline constexpr std::string_view Sui = roleName(Role::Sui);
inline constexpr std::string_view CheN = roleName(Role::CheN);
inline constexpr std::string_view CheK = roleName(Role::CheK);
inline constexpr std::string_view CheC = roleName(Role::CheC);
inline constexpr std::string_view Rea = roleName(Role::Rea);
inline constexpr std::string_view Nil = roleName(Role::Nil);
inline constexpr std::string_view STOCK = roleName(Role::STOCK);
inline constexpr std::string_view Etc = roleName(Role::Etc);
inline constexpr std::string_view BIG = roleName(Role::BIG);
inline constexpr std::string_view REG = roleName(Role::REG);
}  // namespace role

}  // namespace machine
