// The lock a save of the table holds while it reads and writes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "store_parts.h"
#include "vorlek/result.h"

namespace vorlek::store {

// Holds the table while a save reads and writes it, so that two programs'
// saves come one after the other, and so that nobody who may only read the
// table can hold up those who may write it. Every save takes it the same way:
// - First the lock file beside the table, where the save may make one: only
//   those who may write the table can open it, so readers cannot hold it. It
//   is made by the save that takes it and taken away by it when done; a save
//   that finds the name taken away or given to a new file tries again, as the
//   lock has changed hands. It keeps the saves apart before there is a table.
// - Then the table's mark (table_lock.cpp), which every save that may write the table
//   can set, whoever holds the folder: a group's table or one shared by an
//   ACL in root's folder, or one whose lock file's name another user has taken.
// - On a file system that keeps no user attributes (ramfs), a lock on the
//   table itself instead: a read lock for a save that holds the lock file,
//   and a write lock for one that cannot use it, or that cannot set the mark
//   for another reason. No save of one kind shares the table with one of
//   another: a write lock meets a marked save's lock on its byte. A program
//   that may only read the table can hold such a write lock up with a read
//   lock of its own, and no lock the system has is one that only writers can
//   take; two saves writing one file at once could leave it in pieces, so the
//   save waits all the same and, past the patience, fails saying what holds it.
// Waiting ends only when one other save keeps the table past the patience: a
// queue of saves that each finish in time is waited for.
class TableLock {
  public:
    explicit TableLock(const std::filesystem::path& file);
    ~TableLock();
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    // Whether the lock is held; why not when it is not.
    const Result<void>& Taken() const { return taken_; }
    int folder() const { return folder_.get(); }

  private:
    using Clock = std::chrono::steady_clock;

    enum class Marking {
        Marked,   // this save has the mark
        NoMarks,  // the file system keeps no user attributes
        Failed,   // the mark cannot be set for another reason
    };

    // What is at the lock file's name.
    struct LockFile {
        Descriptor fd;       // open; invalid when it is worth trying again
        bool usable = true;  // false when what is at the name cannot be this program's lock
    };

    Result<void> TakeLockFile(const std::filesystem::path& file);
    Result<void> TakeTable(const std::filesystem::path& file);
    // The reason when another's mark stays past the patience.
    Result<Marking> SetMark(int fd, const std::filesystem::path& file, Clock::time_point& giveUp);
    void FreeMark(int fd);
    Result<void> LockTable(int fd, bool write, const std::filesystem::path& file, Clock::time_point& giveUp);
    Result<LockFile> Open();
    Result<LockFile> Make();

    std::filesystem::path file_;
    Descriptor folder_;
    std::string name_;
    std::string table_;       // its name in the folder
    Descriptor lock_;         // held while valid; closing it lets the lock go
    Descriptor table_lock_;   // the table, marked or locked while valid
    std::optional<std::pair<std::uint64_t, std::string>> mark_;  // this save's mark's number and value, while it has one
    Result<void> taken_;
};

}  // namespace vorlek::store
