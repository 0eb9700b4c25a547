// The score file on disk, kept safe from other programs and other users: it is
// read and replaced only as a regular file, through a symbolic link only when
// the user may trust the link, replaced whole under a lock and never through a
// name somebody else could have planted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "vorlek/result.h"
#include "vorlek/score_file.h"

namespace vorlek {

// The most of a score file that is read; records beyond it are not seen.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

// What a read found; a file that is there but is not read is a failure, whose
// reason says why.
enum class ReadResult {
    Read,    // the rows the file reaches hold its records
    NoFile,  // there is no file yet
};

// A table as read: the rows, and whether there was a file.
struct Loaded {
    ScoreRows rows;
    ReadResult read = ReadResult::Read;
};

// Reads the file into the places of base that it reaches; the others keep
// base's rows, all of them when there is no file. Of a file larger than
// kMaxFileBytes only the first part is read, and a save does not replace it.
Result<Loaded> LoadScores(const std::filesystem::path& file, ScoreRows base = {});

// A table's bytes as read: empty when there is no file.
struct LoadedBytes {
    std::string bytes;
    ReadResult read = ReadResult::Read;
};

// Reads the file's bytes, as LoadScores reads them.
Result<LoadedBytes> ReadScoreBytes(const std::filesystem::path& file);

// Replaces the file whole with the rows; on failure the old file is as it
// was and the reason is returned. The file keeps its owner, group, permissions
// and extended attributes (its ACL among them): where the user cannot give
// them to a new file, or cannot make one in the table's folder (a group's
// table in root's folder), the old file is written over under the lock
// instead, in a way that a full disk or the file size limit cannot cut; a
// table the size limit would cut is refused before anything is written.
// Saves wait for each other by a mark on the table that only those who may
// write it can set (a user attribute), and by a lock file that only they can
// open, so that nobody who may only read the table can hold a save up, and
// nothing another user puts beside it can stop one. On a file system without
// user attributes a save that writes over the table in place shuts other
// saves out by a write lock on it, which a reader's read lock holds up: the
// save then fails after 2 s, naming the reader.
Result<void> SaveScores(const std::filesystem::path& file, const ScoreRows& rows);

// Enters a finished game into the table as the file holds it at this moment:
// base, read over again from the file, gets the entry at the place the score
// takes there, and the file is replaced with it. Nothing is written when the
// score no longer takes a place or the file cannot be read. Gives the table as saved.
Result<ScoreRows> SaveEntry(const std::filesystem::path& file, ScoreRows base, const ScoreRow& entry, std::int16_t score);

// Where the high-score table is kept.
struct ScoreFiles {
    std::filesystem::path table;          // the file read and saved
    std::filesystem::path startingTable;  // read instead while the table's file is not there; empty for none
    bool makeFolder = false;              // the table's folder is made at its first save
};

// Makes the table's folder, and the folders above it that are missing, when
// files.makeFolder says so; the reason when it cannot, naming the folder.
Result<void> MakeTableFolder(const ScoreFiles& files);

// SaveEntry into files.table, its folder made first when files.makeFolder says so.
Result<ScoreRows> SaveEntry(const ScoreFiles& files, ScoreRows base, const ScoreRow& entry, std::int16_t score);

// The file that holds the lock of a save of table while the save runs.
std::filesystem::path SaveLockFile(const std::filesystem::path& table);

// In the build folder, Scores.sys beside the program where that folder can
// hold it (the file is there and writable, or it is not there and the folder
// is writable). Otherwise, and always for an installed program, which never
// writes beside itself, Scores.sys in userData, which starts from the one
// beside the program when there is one; that one is only read.
ScoreFiles ChooseScoreFiles(const std::filesystem::path& programFolder, const std::filesystem::path& userData,
                            bool buildFolder);

// Whether programFolder is the folder this build put its programs in, which
// the build marks in the program; an installed copy runs from elsewhere.
bool IsBuildFolder(const std::filesystem::path& programFolder);

// The bytes the table starts from: its file's, or the starting table's while
// the file is not there; none when neither can be read.
std::string StartingBytes(const ScoreFiles& files);

// The user's home folder: HOME where it is an absolute path, else the user's
// entry in the password database.
std::filesystem::path UserHome();

// The user's own folder for the table: $XDG_DATA_HOME/vorlek, or
// UserHome()/.local/share/vorlek; an XDG_DATA_HOME that is not an absolute
// path is passed over.
std::filesystem::path UserDataFolder();

// The folder of the running executable.
std::filesystem::path ProgramFolder();

// Where the running program keeps its table when no file is named for it.
inline ScoreFiles DefaultScoreFiles() {
    const std::filesystem::path program = ProgramFolder();
    return ChooseScoreFiles(program, UserDataFolder(), IsBuildFolder(program));
}

// 16 random hex digits, for names of files made here that nobody else can
// guess or plant beforehand.
std::string RandomHex();

}  // namespace vorlek
