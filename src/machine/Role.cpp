/*
 * Matches text against the role names when roleOf cannot use its pointer.
 */
#include "machine/Role.h"

namespace machine::detail {

Role roleOfText(std::string_view id) {
    // Stops before Unknown, the fallback.
    for (int i = 0; i < kRoleCount - 1; ++i)
        if (id == roleName(static_cast<Role>(i))) return static_cast<Role>(i);
    return Role::Unknown;
}

}  // namespace machine::detail
