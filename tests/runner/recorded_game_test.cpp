// A recorded game: what the recorder writes reads back as the same game, and
// a check replays it and says whether it ends as recorded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

#include "vorlek/recorded_game.h"
#include "vorlek/recording_files.h"
#include "vorlek/script_interpreter.h"
#include "vorlek/script_runner.h"
#include "other_users.h"
#include "temp_folder.h"

namespace vorlek {
namespace {

// A recorder's sink that keeps what it is given.
ScriptRecorder::Sink Into(std::string& text) {
    return [&text](std::string_view piece, bool) -> Result<void> {
        text += piece;
        return {};
    };
}

// Keeps the draws a script queues.
class DrawsOnly final : public IgnoringTarget {
  public:
    std::vector<double> draws;

  private:
    void QueueDraws(const std::vector<double>& queued) override { draws.insert(draws.end(), queued.begin(), queued.end()); }
};

TEST(ScriptRecorder, WritesDrawsThatReadBackAsTheSameValues) {
    const std::vector<double> values{0.1, 1.0 / 3.0, std::nextafter(1.0, 0.0), 5e-324, 0.0, 0.5, 2.0 / 7.0};
    std::string text;
    ScriptRecorder recorder(Into(text), "2.0", "today", "");
    for (const double u : values) recorder.Draw(u);
    recorder.Event(0, "menu mnuNew");

    DrawsOnly target;
    ScriptInterpreter interpreter(target, true);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const Result<ScriptInterpreter::Outcome> outcome = interpreter.Execute(line);
        ASSERT_TRUE(outcome) << line << ": " << outcome.Reason();
        ASSERT_EQ(*outcome, ScriptInterpreter::Outcome::Next) << line;
    }
    EXPECT_EQ(target.draws, values) << text;
}

TEST(ScriptRecorder, WritesEachEventAfterItsTimeDrawsAndAnswerAndNeverGoesBackInTime) {
    std::string text;
    ScriptRecorder recorder(Into(text), "2.0", "2026-12-13T12:00:00Z", std::string("\"A\",\"5\"\r\n\0\xff", 11));
    recorder.Event(40, "tick");
    recorder.Answer(false);
    recorder.Event(900, "menu mnuNew");
    recorder.Draw(0.25);
    recorder.Answer(true);
    recorder.Event(850, "menu mnuNew");  // a clock that went back
    recorder.End("board\n 1 ........\n");
    EXPECT_EQ(text,
              "# recorded by vorlek 2.0, a game of VORLEK Classic 2.0\n"
              "# on 2026-12-13T12:00:00Z\n"
              "# replay it with: vorlek --replay FILE; check it with: vorlek-script --check FILE\n"
              "#scores 2241222c2235220d0a00ff\n"
              "at 40\ntick\n"
              "at 900\nanswer no\nmenu mnuNew\n"
              "at 900\nrnd 0.25\nanswer yes\nmenu mnuNew\n"
              "print\n#= board\n#=  1 ........\n");

    testing::TempFolder folder;
    testing::WriteFile(folder / "game", text);
    Result<RecordingSource> source = RecordingSource::Open(folder / "game");
    ASSERT_TRUE(source) << source.Reason();
    const Result<RecordedTop> top = CheckRecordedGameFile(*source);
    ASSERT_TRUE(top) << top.Reason();
    EXPECT_EQ(top->scoreBytes, std::string("\"A\",\"5\"\r\n\0\xff", 11));
    EXPECT_FALSE(top->endMissing);
}

TEST(ScriptRecorder, WritesNoLineBreakOrControlCharacterInsideAnEvent) {
    EXPECT_EQ(script::TypeLine("Eve\nmenu mnuA\r"), "type Eve menu mnuA ");
    EXPECT_EQ(script::TypeLine("a\tb\x7f\x01Zo\xc3\xab"), "type a b  Zo\xc3\xab");
}

TEST(ScriptRecorder, StopsAtTheFirstPieceThatCannotBeWritten) {
    std::string text;
    int room = 2;  // pieces
    const auto sink = [&](std::string_view piece, bool) -> Result<void> {
        if (room-- <= 0) return Failure{"no room " + std::to_string(room)};
        text += piece;
        return {};
    };
    ScriptRecorder recorder(sink, "2.0", "today", "");
    recorder.Event(1, "tick");
    EXPECT_TRUE(recorder.Written());
    recorder.Event(2, "tick");
    EXPECT_EQ(recorder.Written().Reason(), "no room -1") << "the first failure is kept";
    recorder.End("board\n");
    EXPECT_TRUE(text.ends_with("at 1\ntick\n")) << text;
}

// The top of a recording, as the window writes it.
const std::string kTop = "# recorded by vorlek 2.0, a game of VORLEK Classic 2.0\n#scores \n";

std::string Checked(const std::filesystem::path& file, bool& endMissing) {
    Result<RecordingSource> source = RecordingSource::Open(file);
    if (!source) return "refused: " + source.Reason();
    const Result<RecordedTop> top = CheckRecordedGameFile(*source);
    if (!top) return top.Reason();
    endMissing = top->endMissing;
    return "";
}

TEST(RecordedGameReader, TakesTheLanguageOfARecordingAndNothingElse) {
    struct Case {
        std::string text;
        std::string error;  // empty for a recording it takes
        bool endMissing = false;
    };
    const std::vector<Case> cases{
        {kTop + "at 0\nrnd 0.5\nmenu mnuNew\nprint\n#= board\n", ""},
        {kTop, ""},
        {"menu mnuNew\nprint\n#= board\n",
         "line 1: not a game recorded by vorlek: the first line does not begin with '# recorded by vorlek'"},
        {"", "line 1: not a game recorded by vorlek: the first line does not begin with '# recorded by vorlek'"},
        {kTop + "set Score 32000\nprint\n#= Score=32000\n",
         "line 3: a recorded game sets up no position: only events, draws and prints"},
        {kTop + "menu mnuNew\nrow 1 00000000\n", "line 4: a recorded game sets up no position: only events, draws and prints"},
        {kTop + "menu mnuNew\nhello\n", "line 4: unknown command 'hello'"},
        {"# recorded by vorlek\n#scores 4g\n", "line 2: the score file's bytes are not pairs of hex digits"},
        // A full disk, or a kill, left the last line cut: what comes before it is the game.
        {kTop + "at 0\nmenu mnuNew\nk", "", true},
        {kTop + "at 0\nmenu mnuNew\nkey 37\nat 5\nke", "", true},
        {"# recorded by vor", "line 1: not a game recorded by vorlek: the first line does not begin with '# recorded by vorlek'"},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        testing::WriteFile(folder / "game", c.text);
        bool endMissing = false;
        EXPECT_EQ(Checked(folder / "game", endMissing), c.error) << c.text;
        EXPECT_EQ(endMissing, c.endMissing) << c.text;
    }
}

TEST(RecordingSource, ReadsOnlyRegularFilesWithoutWaitingAndWithinItsBounds) {
    testing::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    bool endMissing = false;
    EXPECT_EQ(Checked(folder / "fifo", endMissing), "refused: not a regular file: a recorded game is read from a file");
    EXPECT_EQ(Checked("/dev/zero", endMissing), "refused: not a regular file: a recorded game is read from a file");
    EXPECT_EQ(Checked(folder.Path(), endMissing), "refused: a folder, not a recorded game");
    EXPECT_EQ(Checked(folder / "missing", endMissing), "refused: No such file or directory");

    // One line longer than any a recording holds is refused when it is reached,
    // before it is all in memory.
    {
        std::ofstream big(folder / "long", std::ios::binary);
        big << kTop << "type ";
        const std::string piece(1 << 20, 'x');
        for (std::size_t i = 0; i <= kMostRecordingLineBytes >> 20; ++i) big << piece;
    }
    EXPECT_EQ(Checked(folder / "long", endMissing), "line 3: longer than any line of a recorded game");

    // A file beyond the bound is refused before a byte is read.
    {
        std::ofstream(folder / "huge", std::ios::binary) << kTop;
    }
    std::filesystem::resize_file(folder / "huge", kMostRecordingBytes + 1);
    EXPECT_EQ(Checked(folder / "huge", endMissing), "refused: larger than 256 MiB: too large to be a recorded game");
}

// Whether the next line read is of the kind expected; the reason when it cannot be read.
::testing::AssertionResult Read(RecordingSource& source, std::string& line, RecordingSource::Next expected) {
    const Result<RecordingSource::Next> next = source.Read(line);
    if (!next) return ::testing::AssertionFailure() << "failed: " << next.Reason();
    if (*next != expected) return ::testing::AssertionFailure() << "another kind of line: " << line;
    return ::testing::AssertionSuccess();
}

TEST(RecordingSource, GivesEveryLineOnceAndAgainAfterARewind) {
    testing::TempFolder folder;
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    testing::WriteFile(folder / "lines", text + "cut");
    Result<RecordingSource> source = RecordingSource::Open(folder / "lines");
    ASSERT_TRUE(source) << source.Reason();
    for (int pass = 0; pass < 2; ++pass) {
        std::string line;
        for (int i = 0; i < 30000; ++i) {
            ASSERT_TRUE(Read(*source, line, RecordingSource::Next::Line));
            ASSERT_EQ(line, "line " + std::to_string(i));
        }
        EXPECT_TRUE(Read(*source, line, RecordingSource::Next::Cut));
        EXPECT_EQ(source->LineNumber(), 30001);
        EXPECT_TRUE(Read(*source, line, RecordingSource::Next::End));
        const Result<void> rewound = source->Rewind();
        ASSERT_TRUE(rewound) << rewound.Reason();
    }
}

class RecordingFileTest : public ::testing::Test {
  protected:
    std::optional<RecordingFile> Create(const std::filesystem::path& file, std::vector<std::filesystem::path> keep = {}) {
        Result<RecordingFile> created = RecordingFile::Create(file, keep);
        reason_ = created.Reason();
        if (!created) return std::nullopt;
        return std::move(*created);
    }

    testing::TempFolder folder_;
    std::string reason_;
};

TEST_F(RecordingFileTest, RefusesLinksOtherFilesThanTheUsersAndTheFilesTheGameReads) {
    testing::WriteFile(folder_ / "notes.txt", "my notes");
    std::filesystem::create_symlink(folder_ / "notes.txt", folder_ / "game.vorlek");
    EXPECT_FALSE(Create(folder_ / "game.vorlek"));
    EXPECT_EQ(reason_, "a symbolic link; not followed");
    EXPECT_EQ(testing::ReadFile(folder_ / "notes.txt"), "my notes");

    testing::WriteFile(folder_ / "Scores.sys", "table");
    testing::WriteFile(folder_ / "keep.vorlek", "watched");
    for (const auto& [name, keep] : std::vector<std::pair<std::string, std::filesystem::path>>{
             {"Scores.sys", folder_ / "Scores.sys"},
             {"keep.vorlek", folder_ / "keep.vorlek"},
             {"keep.vorlek", folder_ / "." / "keep.vorlek"},
             {"new.sys", folder_ / "new.sys"},  // a table not made yet
         }) {
        EXPECT_FALSE(Create(folder_ / name, {{}, keep})) << name;
        EXPECT_EQ(reason_, "the game reads that file; a recording would replace it") << name;
    }
    EXPECT_EQ(testing::ReadFile(folder_ / "Scores.sys"), "table");
    EXPECT_EQ(testing::ReadFile(folder_ / "keep.vorlek"), "watched");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "new.sys"));

    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(Create(folder_ / "fifo"));
    EXPECT_EQ(reason_, "not a regular file");
    EXPECT_FALSE(Create(folder_.Path() / ""));
    EXPECT_FALSE(Create(folder_ / "no folder" / "game"));
    EXPECT_EQ(reason_, "No such file or directory");
    // The system's links in /proc, whose own size says 0, are read whole:
    // standard output's is refused as the link it is.
    EXPECT_FALSE(Create("/proc/self/fd/1"));
    EXPECT_EQ(reason_, "a symbolic link; not followed");

    if (::geteuid() == 0) {
        // Another user's file in a folder the user may write.
        testing::WriteFile(folder_ / "theirs", "theirs");
        ASSERT_EQ(::chown((folder_ / "theirs").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(Create(folder_ / "theirs"));
        EXPECT_EQ(reason_, "another user's file; not replaced");
    }
}

TEST_F(RecordingFileTest, AnOldRecordingIsReplacedByARenameAtTheFirstEventOnly) {
    const auto file = folder_ / "game.vorlek";
    testing::WriteFile(file, "old game");
    ::chmod(file.c_str(), 0640);
    {
        std::optional<RecordingFile> recording = Create(file);
        ASSERT_TRUE(recording) << reason_;
        ASSERT_TRUE(recording->Write("# top\n", false));
        EXPECT_EQ(testing::ReadFile(file), "old game") << "no event yet";
    }
    EXPECT_EQ(testing::ReadFile(file), "old game") << "a recording with no event leaves the old one";
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"game.vorlek"}) << "and nothing else";

    struct stat before {};
    ::stat(file.c_str(), &before);
    std::optional<RecordingFile> recording = Create(file);
    ASSERT_TRUE(recording) << reason_;
    ASSERT_TRUE(recording->Write("# top\n", false));
    ASSERT_TRUE(recording->Write("at 0\ntick\n", true));
    ASSERT_TRUE(recording->Write("at 1\ntick\n", true));
    EXPECT_EQ(testing::ReadFile(file), "# top\nat 0\ntick\nat 1\ntick\n");
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file, not the old one truncated";
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"game.vorlek"});
}

// A folder on the way to a recording may be a link, but only one that no
// other user can have put there or changed: in a shared folder with the
// sticky bit, another user's link to the player's home leads nowhere, and
// the player's own file there is left as it was.
TEST_F(RecordingFileTest, NoFolderOnTheWayIsALinkAnotherUserControls) {
    if (!testing::CanActAsOthers()) GTEST_SKIP() << testing::kNeedsRoot;
    const testing::Person alice{4501, 4501, {}};
    const testing::Person bob{4502, 4502, {}};
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    const auto home = folder_ / "alice";
    std::filesystem::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), alice.uid, alice.gid), 0);
    testing::WriteFile(home / "precious", "alice's own");
    ASSERT_EQ(::chown((home / "precious").c_str(), alice.uid, alice.gid), 0);
    ASSERT_EQ(::chmod((home / "precious").c_str(), 0600), 0);
    const auto sticky = folder_ / "sticky";
    std::filesystem::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const auto record = [](const std::filesystem::path& file) {
        Result<RecordingFile> recording = RecordingFile::Create(file, {});
        if (!recording) return "refused: " + recording.Reason();
        return std::string(recording->Write("# top\nat 0\ntick\n", true) ? "recorded" : "failed");
    };
    struct Case {
        const char* what;
        testing::Person linker;  // who makes the link
        std::string link;        // in the sticky folder, to alice's home
        std::string file;        // recorded into, below the sticky folder
        bool followed;
    };
    const Case cases[] = {
        {"another user's link to the home", bob, "shared", "shared/precious", false},
        {"another user's link to a link of the player's", bob, "hop", "hop/mine/precious", false},
        {"the player's own link", alice, "mine", "mine/precious", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = sticky / c.link;
        const std::filesystem::path target = c.link == "hop" ? sticky : home;
        ASSERT_EQ(testing::As(c.linker, [&] { return std::to_string(::symlink(target.c_str(), link.c_str())); }), "0");
        const std::string said = testing::As(alice, [&] { return record(sticky / c.file); });
        if (c.followed) {
            EXPECT_EQ(said, "recorded");
            EXPECT_EQ(testing::ReadFile(home / "precious"), "# top\nat 0\ntick\n");
            testing::WriteFile(home / "precious", "alice's own");
        } else {
            EXPECT_NE(said.find("a symbolic link that another user may have put or changed; not followed"),
                      std::string::npos)
                << said;
            EXPECT_EQ(testing::ReadFile(home / "precious"), "alice's own");
        }
    }
    // A link of root's in a folder only root may change, as the system's own are, leads on.
    std::filesystem::create_directory(folder_ / "system");
    std::filesystem::create_directory_symlink(home, folder_ / "system" / "home");
    EXPECT_EQ(testing::As(alice, [&] { return record(folder_ / "system" / "home" / "precious"); }), "recorded");
}

// A recording killed before its first event leaves its new file, which the
// next recording of that name takes away, but not the file of a recording
// that is still going on; a name as long as the system takes records over an
// old recording as well as a new one.
TEST_F(RecordingFileTest, KilledRecordingsLeaveNothingForLongAndLongNamesRecordOverOldOnes) {
    const auto file = folder_ / "game.vorlek";
    testing::WriteFile(file, "old game");
    for (int kill = 0; kill < 3; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            Result<RecordingFile> recording = RecordingFile::Create(file, {});
            if (recording) static_cast<void>(recording->Write("# top\n", false));
            ::raise(SIGKILL);
        }
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(folder_.Names().size(), 2u) << "each recording took away the one killed before it";
    std::optional<RecordingFile> live = Create(file);
    ASSERT_TRUE(live) << reason_;
    EXPECT_EQ(folder_.Names().size(), 2u) << "the leftovers went; this recording's own file stays";
    std::optional<RecordingFile> second = Create(file);
    ASSERT_TRUE(second) << reason_;
    EXPECT_EQ(folder_.Names().size(), 3u) << "a recording still going on keeps its file";
    live.reset();
    second.reset();
    EXPECT_EQ(testing::ReadFile(file), "old game");

    for (const std::size_t length : {200u, 227u, 228u, 247u, 255u}) {
        SCOPED_TRACE(length);
        const auto named = folder_ / std::string(length, 'g');
        for (const char* round : {"new", "over the old"}) {
            SCOPED_TRACE(round);
            std::optional<RecordingFile> recording = Create(named);
            ASSERT_TRUE(recording) << reason_;
            const Result<void> written = recording->Write("# top\nat 0\ntick\n", true);
            ASSERT_TRUE(written) << written.Reason();
        }
        EXPECT_EQ(testing::ReadFile(named), "# top\nat 0\ntick\n");
        std::filesystem::remove(named);
    }
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"game.vorlek"});
}

TEST_F(RecordingFileTest, AFullDiskEndsTheFileAtItsLastWholeWrite) {
    const auto file = folder_ / "game.vorlek";
    // A file size limit stands in for a full disk, in a child so that the
    // limit holds for nothing else.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Result<RecordingFile> recording = RecordingFile::Create(file, {});
        if (!recording || !recording->Write(kTop, false)) std::_Exit(3);
        Result<void> written;
        for (int i = 0; i < 1000 && written; ++i) written = recording->Write("at " + std::to_string(i) + "\nkey 37\n", true);
        const Result<void> after = recording->Write("at 0\ntick\n", true);
        const bool right = !written && !after && after.Reason() == written.Reason();
        std::_Exit(right ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string text = testing::ReadFile(file);
    EXPECT_LE(text.size(), 1000u);
    EXPECT_TRUE(text.ends_with("\nkey 37\n")) << text.substr(text.size() - 20);
    bool endMissing = true;
    EXPECT_EQ(Checked(file, endMissing), "");
    EXPECT_FALSE(endMissing);
}

// On a disk with no room left, a recording of a new name is refused at its
// first lines and leaves no empty file; an old recording stays as it was.
TEST_F(RecordingFileTest, ARecordingRefusedOnAFullDiskLeavesNoFile) {
    if (!testing::CanActAsOthers()) GTEST_SKIP() << "needs root to mount a small disk";
    const auto disk = folder_ / "disk";
    const testing::SmallDisk small(disk, "size=64k,mode=0755");
    if (!small.Mounted()) GTEST_SKIP() << small.Failure();
    testing::WriteFile(disk / "old.vorlek", "old game");
    testing::FillDisk(disk / "filler");
    for (const char* name : {"new.vorlek", "old.vorlek"}) {
        {
            std::optional<RecordingFile> recording = Create(disk / name);
            ASSERT_TRUE(recording) << name << ": " << reason_;
            const Result<void> written = recording->Write(kTop, false);
            ASSERT_FALSE(written) << name;
            EXPECT_EQ(written.Reason(), "No space left on device") << name;
        }
        EXPECT_EQ(testing::ReadFile(disk / "old.vorlek"), "old game") << name;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "old.vorlek"}));
}

// A recorded game: the start of a game of squares, one of them taking a
// place in the table that the recording started with.
class CheckTest : public ::testing::Test {
  protected:
    static constexpr const char* kGame =
        "at 0\nrnd 0.0714\nmenu mnuNew\nat 10\nrnd 0.0714\ntick 40\nat 20\nkey Down\nat 30\ntick 200\nat 40\nprint\n";

    // The game run headless from the table, and its state after it as recorded lines.
    std::string Recorded(const std::string& tableBytes) {
        const std::filesystem::path table = folder_ / "start.sys";
        if (!tableBytes.empty()) std::ofstream(table, std::ios::binary) << tableBytes;
        std::ostringstream out, err;
        ScriptRunner runner(out, err, table);
        std::istringstream game(kGame);
        EXPECT_EQ(runner.Run(game), ScriptRunner::Ok) << err.str();
        std::string recording;
        ScriptRecorder recorder(Into(recording), "2.0", "today", tableBytes);
        recording += kGame;
        recorder.End(runner.LastPrint());
        return recording;
    }

    ScriptRunner::Status Check(const std::string& recording, std::optional<std::filesystem::path> scores = {}) {
        out_.str("");
        err_.str("");
        testing::WriteFile(folder_ / "game.vorlek", recording);
        return CheckRecordedGame(folder_ / "game.vorlek", scores, out_, err_);
    }

    testing::TempFolder folder_;
    std::ostringstream out_, err_;
};

TEST_F(CheckTest, AGameThatEndsAsRecordedMatchesFromTheRecordedTable) {
    const std::string table = "\"Ann\",\"32000\"\r\n\"Bob\",\"1\"\r\n";
    const std::string recording = Recorded(table);
    ASSERT_NE(recording.find("EntryPending=-1"), std::string::npos) << "the game ends in a name entry";
    EXPECT_EQ(Check(recording), ScriptRunner::Ok) << err_.str();
    EXPECT_EQ(out_.str(), "replay matches\n");
    EXPECT_EQ(err_.str(), "");

    // From another table the entry takes another place.
    const std::filesystem::path other = folder_ / "other.sys";
    std::ofstream(other, std::ios::binary) << "\"Cy\",\"32001\"\r\n\"Dee\",\"32000\"\r\n";
    EXPECT_EQ(Check(recording, other), ScriptRunner::Differs);
    EXPECT_EQ(out_.str().rfind("replay differs at line ", 0), 0u) << out_.str();
}

TEST_F(CheckTest, TheFirstDifferingLineIsToldWithBothSides) {
    std::string recording = Recorded("");
    const std::string line = "#=  1 .33.\n";  // of the preview
    const auto at = recording.find(line);
    ASSERT_NE(at, std::string::npos) << recording;
    recording.replace(at, line.size(), "#=  1 .3.3\n");
    EXPECT_EQ(Check(recording), ScriptRunner::Differs);
    EXPECT_EQ(out_.str(), "replay differs at line 25 of the state: recorded \" 1 .3.3\", replayed \" 1 .33.\"\n");

    // A block cut short is a difference too.
    recording = Recorded("");
    recording.resize(recording.rfind("#= "));
    EXPECT_EQ(Check(recording), ScriptRunner::Differs);
    EXPECT_EQ(out_.str(), "replay differs at line 42 of the state: recorded nothing, replayed \"Text1 row 1 \"\"\"\n");
}

TEST_F(CheckTest, AScriptWithoutARecordedStateOrWithABadLineIsNoMatch) {
    EXPECT_EQ(Check(kTop + "menu mnuNew\nprint\n"), ScriptRunner::Differs);
    EXPECT_EQ(out_.str(), "no recorded state to compare: no '#=' lines after the last print\n");
    EXPECT_EQ(Check(kTop + "print\n#= board\nprint\n"), ScriptRunner::Differs) << "the block after the last print";

    EXPECT_EQ(Check(kTop + "menu mnuNew\nat 5\nat 4\nprint\n#= board\n"), ScriptRunner::Failed);
    EXPECT_EQ(err_.str(), "vorlek-script: line 5: at 4 comes before the time of the event above it, at 5\n");
    EXPECT_EQ(Check("# recorded by vorlek\n#scores 0\nprint\n#= board\n"), ScriptRunner::Failed);
    EXPECT_EQ(err_.str(), "vorlek-script: line 2: the score file's bytes are not pairs of hex digits\n");
}

TEST_F(CheckTest, AnOlderRecordingWithKeyCodesStillChecks) {
    std::string recording = Recorded("");
    const auto at = recording.find("key Down\n");
    ASSERT_NE(at, std::string::npos) << recording;
    recording.replace(at, 8, "key 40");
    EXPECT_EQ(Check(recording), ScriptRunner::Ok) << err_.str();
    EXPECT_EQ(out_.str(), "replay matches\n");
}

TEST_F(CheckTest, AForgedRecordingIsRefusedAsTheWindowsReplayRefusesIt) {
    // A position set up and the state to go with it: not a game anybody played.
    std::string forged = Recorded("");
    forged.insert(forged.find("at 10\n"), "set Score 32000\n");
    EXPECT_EQ(Check(forged), ScriptRunner::Failed);
    EXPECT_EQ(err_.str(), "vorlek-script: line 8: a recorded game sets up no position: only events, draws and prints\n");
    EXPECT_EQ(out_.str(), "");

    // A script that does not say it is a recording.
    const std::string recording = Recorded("");
    EXPECT_EQ(Check(recording.substr(recording.find('\n') + 1)), ScriptRunner::Failed);
    EXPECT_EQ(err_.str(), "vorlek-script: line 1: not a game recorded by vorlek: the first line does not begin with "
                          "'# recorded by vorlek'\n");
}

TEST_F(CheckTest, ATableNamedIsCopiedNeverWritten) {
    const std::filesystem::path mine = folder_ / "mine.sys";
    const std::string table = "\"Ann\",\"32000\"\r\n\"Bob\",\"1\"\r\n";
    testing::WriteFile(mine, table);
    // The game ends with a name entered and saved.
    std::string recording = Recorded(table);
    recording.insert(recording.rfind("print\n"), "at 50\ntype Eve\nat 60\nok\n");
    EXPECT_EQ(Check(recording, mine), ScriptRunner::Differs) << err_.str();
    EXPECT_EQ(testing::ReadFile(mine), table);
}

TEST_F(CheckTest, ACutLastLineIsToldAndWhatComesBeforeItIsPlayed) {
    // Cut after the state block: the game is whole, its end is not.
    const std::string recording = Recorded("");
    EXPECT_EQ(Check(recording + "at 99\nmenu mnu"), ScriptRunner::Ok);
    EXPECT_EQ(out_.str(), "replay matches\n");
    const long lines = std::count(recording.begin(), recording.end(), '\n') + 2;
    EXPECT_EQ(err_.str(), "vorlek-script: line " + std::to_string(lines) + " is cut short: the recording's end is missing\n");

    // Cut inside the block: no match can be claimed.
    EXPECT_EQ(Check(recording.substr(0, recording.size() - 3)), ScriptRunner::Differs);
    EXPECT_EQ(out_.str().rfind("replay differs at line ", 0), 0u) << out_.str();
}

// A live check's folder whose number this process sees as no process's, as
// one of another PID namespace with the same TMPDIR is: the lock its owner
// holds keeps it; once the owner is gone, so is the folder.
TEST_F(CheckTest, AScratchFolderWhoseOwnerHoldsItsLockStaysWhateverItsNumberSays) {
    pid_t gone = ::fork();
    if (gone == 0) std::_Exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto folder = TemporaryFolder() / ("vorlek-check-" + std::to_string(gone) + "-elsewh");
    std::filesystem::create_directory(folder);
    testing::WriteFile(folder / "Scores.sys", "in use");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t owner = ::fork();
    if (owner == 0) {
        // Holds the lock as a live check holds its own.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) std::_Exit(1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::pause();
        std::_Exit(0);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 0);
    ::close(ready[0]);
    RemoveScratchLeftovers("vorlek-check");
    EXPECT_EQ(testing::ReadFile(folder / "Scores.sys"), "in use");
    ::kill(owner, SIGKILL);
    ::waitpid(owner, nullptr, 0);
    RemoveScratchLeftovers("vorlek-check");
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::filesystem::remove_all(folder);
}

// TMPDIR may name a folder where no folder can be made: /tmp stands in.
TEST_F(CheckTest, AScratchFolderIsMadeInTmpWhereTmpdirTakesNone) {
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before != nullptr ? before : "";
    ::setenv("TMPDIR", "/proc", 1);
    Result<ScratchFolder> scratch = ScratchFolder::Make("vorlek-check");
    if (before != nullptr) {
        ::setenv("TMPDIR", kept.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    ASSERT_TRUE(scratch) << scratch.Reason();
    EXPECT_EQ(scratch->Path().parent_path(), "/tmp");
}

// The signals that end a program are watched for without blocking them: a
// program the game starts, from its main thread or from a thread started
// later, begins with none of them blocked or ignored. It is started without
// a shell, which would clear what it was given.
TEST(ScratchSignals, AreWatchedWithoutBlockingThemForTheProgramsStarted) {
    const pid_t child = ::fork();
    if (child == 0) {
        RemoveScratchOnSignals();
        // The masks of a program started here, as its /proc/PID/status gives them.
        const auto started = [] {
            int out[2];
            if (::pipe(out) != 0) return ~0ULL;
            posix_spawn_file_actions_t actions;
            ::posix_spawn_file_actions_init(&actions);
            ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
            char grep[] = "grep", pattern[] = "-E", expression[] = "^Sig(Blk|Ign):", status[] = "/proc/self/status";
            char* argv[] = {grep, pattern, expression, status, nullptr};
            pid_t pid = 0;
            const int failed = ::posix_spawnp(&pid, "grep", &actions, nullptr, argv, environ);
            ::posix_spawn_file_actions_destroy(&actions);
            ::close(out[1]);
            if (failed != 0) return ~0ULL;
            std::string said;
            char buffer[256];
            for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
            ::close(out[0]);
            ::waitpid(pid, nullptr, 0);
            unsigned long long masks = 0;
            for (std::size_t at = 0; (at = said.find(':', at)) != std::string::npos; ++at)
                masks |= std::strtoull(said.c_str() + at + 1, nullptr, 16);
            return masks;
        };
        unsigned long long ending = 0;
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) ending |= 1ULL << (signal - 1);
        unsigned long long fromThread = ~0ULL;
        std::thread([&] { fromThread = started(); }).join();
        std::_Exit((started() & ending) == 0 && (fromThread & ending) == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an ending signal blocked or ignored in the program started";
}

TEST_F(CheckTest, ScratchFoldersOfChecksThatWereKilledAreRemovedAndNoOthers) {
    // One of a process that has ended, one of this one, one of another user's name.
    const std::filesystem::path base = TemporaryFolder();
    pid_t gone = ::fork();
    if (gone == 0) std::_Exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto dead = base / ("vorlek-check-" + std::to_string(gone) + "-test01");
    const auto alive = base / ("vorlek-check-" + std::to_string(::getpid()) + "-test02");
    const auto other = base / ("vorlek-checkers-" + std::to_string(gone) + "-test03");
    for (const auto& folder : {dead, alive, other}) {
        std::filesystem::create_directory(folder);
        testing::WriteFile(folder / "Scores.sys", "x");
    }
    RemoveScratchLeftovers("vorlek-check");
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive / "Scores.sys"));
    EXPECT_TRUE(std::filesystem::exists(other / "Scores.sys"));
    std::filesystem::remove_all(alive);
    std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace vorlek
