// Replacing the table's file whole under the save's lock, keeping its owner,
// group, permission bits, ACL and other extended attributes: by a new file
// that takes the old one's place, or by writing over the old one where a new
// file could not stand in for it.
#pragma once

#include <filesystem>
#include <string_view>

#include "table_lock.h"
#include "vorlek/result.h"

namespace vorlek::store {

// Replaces the table's file in the locked folder with bytes. The old file,
// when there is one, is a regular file the user may write, read whole; the
// new one takes its owner, group, permissions and extended attributes, or,
// where the user may not give it those or make it in the folder, the old file
// is written over instead.
Result<void> ReplaceFile(const TableLock& lock, const std::filesystem::path& file, std::string_view bytes);

}  // namespace vorlek::store
