// The stored form of an access ACL (system.posix_acl_access) that lets the
// owner and one more user read and write and everybody else read, for tables
// shared by ACL.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace vorlek::testing {

inline std::string AclWithWriter(uid_t user) {
    std::string acl("\x02\0\0\0", 4);
    const auto entry = [&acl](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        for (int b = 0; b < 2; ++b) acl += static_cast<char>((tag >> (8 * b)) & 0xFF);
        for (int b = 0; b < 2; ++b) acl += static_cast<char>((permissions >> (8 * b)) & 0xFF);
        for (int b = 0; b < 4; ++b) acl += static_cast<char>((id >> (8 * b)) & 0xFF);
    };
    const std::uint32_t none = 0xFFFFFFFF;
    entry(0x01, 6, none);  // owner
    entry(0x02, 6, user);  // the one more user
    entry(0x04, 4, none);  // group
    entry(0x10, 6, none);  // mask
    entry(0x20, 4, none);  // others
    return acl;
}

}  // namespace vorlek::testing
