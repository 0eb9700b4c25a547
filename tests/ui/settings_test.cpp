// The player's choices are kept between runs, per user, and nothing in the
// settings file can stop the game from starting: a file that is missing,
// garbled or cannot be written leaves the fresh marks.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QFile>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>

#include "settings.h"
#include "vorlek/score_store.h"
#include "vorlek/script_names.h"
#include "program_files.h"
#include "window_fixture.h"
#include "other_users.h"

namespace vorlek::ui::test {
namespace {

namespace fs = std::filesystem;

void Write(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

PlayerKeys KeysWith(std::initializer_list<std::pair<KeyAction, Qt::Key>> chosen) {
    PlayerKeys keys;
    for (const auto& [action, key] : chosen) keys.Set(action, key);
    return keys;
}

MenuMarks MarksAfter(std::initializer_list<MenuItem> clicks) {
    MenuMarks marks;
    for (MenuItem item : clicks) marks.Click(item);
    return marks;
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    Preferences expected;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileTest : public ::testing::TestWithParam<FileCase> {
  protected:
    QTemporaryDir dir_;
};

// Bytes no settings file holds, a NUL among them.
constexpr char kGarbage[] = "\x00\xff[[[=\n\x01=\x02\n[options\nsound";

std::vector<FileCase> FileCases() {
    Preferences allLevels;
    allLevels.marks = MarksAfter({MenuItem::AllLevels});
    Preferences kept{MarksAfter({MenuItem::NoSound, MenuItem::AllLevels, MenuItem::OneColour}), false, true, "Zoë",
                     true, QSize(600, 820), QPoint(-20, 35)};
    Preferences sized;
    sized.windowSize = QSize(400, 500);
    return {
        {"Empty", "", Preferences{}},
        {"Garbage", QByteArray(kGarbage, sizeof kGarbage - 1), Preferences{}},
        // Words the program never writes are not taken for true.
        {"WordsThatAreNoFlags",
         "[options]\nsound=no\nallLevels=1\ndifferentColours=\n[window]\npauseWhenAway=maybe\nfullScreen=yes\n",
         Preferences{}},
        {"OneGoodValueAmongBadOnes", "[options]\nsound=2\nallLevels=true\n[window]\nfullScreen=@Invalid()\n", allLevels},
        // A size that is no size, or a place with a word in it, is no size or place.
        {"SizesAndPlacesThatAreNone",
         "[window]\nsize=0x300\nplace=10,ten\n", Preferences{}},
        {"ASizeWithABadPlace", "[window]\nsize=400x500\nplace=10;20\n", sized},
        {"EverythingAsWritten",
         "[options]\nsound=false\nallLevels=true\ndifferentColours=false\n[window]\npauseWhenAway=false\n"
         "fullScreen=true\nmaximised=true\nsize=600x820\nplace=-20,35\n[highScores]\nlastName=Zo\xc3\xab\n",
         kept},
    };
}

TEST_P(SettingsFileTest, GivesWhatItHoldsAndTheFreshStartForTheRest) {
    const QString file = dir_.filePath("settings.ini");
    Write(file, GetParam().bytes);
    EXPECT_EQ(SettingsStore(file).Load(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(FileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST(SettingsStore, KeepsEverySettingAcrossASaveAndALoad) {
    QTemporaryDir dir;
    const SettingsStore store(dir.filePath("sub/settings.ini"));
    EXPECT_EQ(store.Load(), Preferences{}) << "a missing file gives the fresh start";
    std::vector<Preferences> all;
    all.push_back(Preferences{});
    all.push_back({MarksAfter({MenuItem::NoSound}), true, false, "Łukasz, \"Ann\" = ;x", false, std::nullopt, std::nullopt});
    all.push_back({MarksAfter({MenuItem::AllLevels, MenuItem::OneColour}), false, true, "", false, std::nullopt, std::nullopt});
    all.push_back({MarksAfter({MenuItem::AllLevels}), true, false, "Ann", true, QSize(1200, 900), QPoint(-5, 0)});
    all.push_back(all.back());
    all.back().lastName = "Keys";
    all.back().keys.Set(KeyAction::Pause, Qt::Key_Space);
    for (const Preferences& preferences : all) {
        SCOPED_TRACE(preferences.lastName.toStdString());
        const Result<void> saved = store.Save(preferences);
        ASSERT_TRUE(saved) << saved.Reason();
        EXPECT_EQ(store.Load(), preferences);
    }
}

// The [keys] section: a line for each action whose key the player changed.
// A line that cannot stand is said once, with its reason, and its action
// keeps the game's own key; the other lines and the rest of the file are
// read as ever.
struct KeysCase {
    const char* name;
    QByteArray lines;
    PlayerKeys expected;
    std::vector<std::string> said;  // each line said, in order
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

class KeysSectionTest : public ::testing::TestWithParam<KeysCase> {
  protected:
    QTemporaryDir dir_;
};

TEST_P(KeysSectionTest, TakesTheLinesThatStandAndSaysEachOtherOnce) {
    const QString file = dir_.filePath("settings.ini");
    Write(file, "[options]\nallLevels=true\n[keys]\n" + GetParam().lines + "[highScores]\nlastName=Ann\n");
    std::vector<std::string> said;
    const Preferences read = SettingsStore(file).SayingTo([&](const std::string& line) { said.push_back(line); }).Load();
    EXPECT_EQ(read.keys, GetParam().expected);
    ASSERT_EQ(said.size(), GetParam().said.size()) << ::testing::PrintToString(said);
    for (std::size_t i = 0; i < said.size(); ++i)
        EXPECT_EQ(said[i], file.toStdString() + ": [keys] " + GetParam().said[i]);
    EXPECT_TRUE(read.marks.IsChecked(Option::AllLevels));
    EXPECT_EQ(read.lastName, "Ann");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeysSectionTest,
    ::testing::Values(
        KeysCase{"EveryAction", "Left=A\nRight=D\nUp=W\nDown=S\nQ=Space\nPause=P\n",
                 KeysWith({{KeyAction::Left, Qt::Key_A}, {KeyAction::Right, Qt::Key_D}, {KeyAction::Up, Qt::Key_W},
                           {KeyAction::Down, Qt::Key_S}, {KeyAction::Q, Qt::Key_Space}}),
                 {}},
        // Each holds the other's key until both are read.
        KeysCase{"TwoKeysSwapped", "Left=Right\nRight=Left\n",
                 KeysWith({{KeyAction::Left, Qt::Key_Right}, {KeyAction::Right, Qt::Key_Left}}),
                 {}},
        KeysCase{"AnUnknownAction", "Jump=J\nLeft=A\nleft=B\n", KeysWith({{KeyAction::Left, Qt::Key_A}}),
                 {"Jump=J: no action is called Jump (they are Left, Right, Up, Down, Q, Pause); the line is passed over",
                  "left=B: no action is called left (they are Left, Right, Up, Down, Q, Pause); the line is passed over"}},
        KeysCase{"KeysThatCannotBeRead", "Left=Nokey\nRight=\nUp=A,B\nDown=A B\n", PlayerKeys(),
                 {"Down=A B: 'A B' is not a key; Down keeps Down", "Left=Nokey: 'Nokey' is not a key; Left keeps Left",
                  "Right=: '' is not a key; Right keeps Right", "Up=A,B: 'A,B' is not a key; Up keeps Up"}},
        KeysCase{"TheMenusKeys", "Left=F2\nRight=F3\nUp=F11\nDown=Esc\nQ=Ctrl+Q\nPause=Alt\n", PlayerKeys(),
                 {"Down=Esc: Esc is the menus' key: it closes menus and windows and leaves full screen; Down keeps Down",
                  "Left=F2: F2 is the menus' key for New Game; Left keeps Left",
                  "Pause=Alt: Alt is held with the menus' keys (Ctrl+Q, Alt with the access keys); Pause keeps P",
                  "Q=Ctrl+Q: Ctrl+Q is the menus' key for Exit; Q keeps Q",
                  "Right=F3: F3 is the menus' key for Pause; Right keeps Right",
                  "Up=F11: F11 is the menus' key for Full Screen; Up keeps Up"}},
        KeysCase{"KeysWithModifiers", "Left=Alt+M\nRight=Ctrl+D\nUp=Tab\n", PlayerKeys(),
                 {"Left=Alt+M: Alt+M opens the menu Menu; Left keeps Left",
                  "Right=Ctrl+D: Ctrl+D is not a key alone: the game's keys take no Ctrl, Alt or Meta; Right keeps Right",
                  "Up=Tab: Tab moves between a window's controls; Up keeps Up"}},
        // The later in the game's order keeps its own, or the one that takes another's own key.
        KeysCase{"AKeyGivenTwice", "Right=A\nLeft=A\n", KeysWith({{KeyAction::Left, Qt::Key_A}}),
                 {"Right=A: A is already the key of Left; Right keeps Right"}},
        KeysCase{"AnotherActionsOwnKey", "Q=Down\nPause=Q\n", PlayerKeys(),
                 {"Q=Down: Down is already the key of Down; Q keeps Q",
                  "Pause=Q: Q is already the key of Q; Pause keeps P"}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

// Each key is written as its name, in quotes where the settings reader
// would read it otherwise, and read back as it was.
TEST(SettingsStore, KeepsThePlayersKeysAcrossASaveAndALoad) {
    QTemporaryDir dir;
    const SettingsStore store(dir.filePath("settings.ini"));
    Preferences preferences;
    preferences.keys = KeysWith({{KeyAction::Left, Qt::Key_A}, {KeyAction::Right, Qt::Key_D}});
    ASSERT_TRUE(store.Save(preferences));
    QFile file(dir.filePath("settings.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("[keys]\nLeft=A\nRight=D\n\n[highScores]\nlastName=\"\"\n"));
    for (const Qt::Key key : {Qt::Key_Comma, Qt::Key_Semicolon, Qt::Key_Equal, Qt::Key_QuoteDbl, Qt::Key_Backslash,
                              Qt::Key_NumberSign, Qt::Key_BracketLeft, Qt::Key_Plus, Qt::Key_Space, Qt::Key_Shift,
                              Qt::Key_F12, Qt::Key_Adiaeresis}) {
        const QString name = QKeySequence(key).toString();
        SCOPED_TRACE(name.toStdString());
        preferences.keys = KeysWith({{KeyAction::Q, key}});
        std::vector<std::string> said;
        // A file of its own for each: Qt's reader takes a file of the same size and time for the one it read.
        const QString file = dir.filePath(QString("key-%1.ini").arg(static_cast<int>(key)));
        ASSERT_TRUE(SettingsStore(file).Save(preferences));
        EXPECT_EQ(SettingsStore(file).SayingTo([&](const std::string& s) { said.push_back(s); }).Load(), preferences);
        EXPECT_TRUE(said.empty()) << said.front();
    }
}

TEST(SettingsStore, AFileThatCannotBeReadOrWrittenCostsOnlyTheSettings) {
    QTemporaryDir dir;
    // A plain file stands where the folder should be: nothing can be made
    // under it, not even by root.
    Write(dir.filePath("blocked"), "a file, not a folder");
    const SettingsStore blocked(dir.filePath("blocked/settings.ini"));
    const Result<void> saved = blocked.Save({MarksAfter({MenuItem::AllLevels}), false, true, "Ann", false, std::nullopt, std::nullopt});
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.Reason().find("settings.ini"), std::string::npos) << saved.Reason();
    // The folder's own reason, not the file's want of a folder.
    EXPECT_NE(saved.Reason().find("its folder cannot be made: Not a directory"), std::string::npos) << saved.Reason();
    EXPECT_EQ(blocked.Load(), Preferences{});
    // A folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_EQ(SettingsStore(dir.filePath("folder.ini")).Load(), Preferences{});
}

// XDG_CONFIG_HOME in another user's folder, where the player may make
// nothing: the reason is the folder's, permission, said by a real user who
// is not the folder's owner.
TEST(SettingsStore, AConfigFolderInAnotherUsersFolderSaysWhyItCannotBeMade) {
    if (!vorlek::testing::CanActAsOthers()) GTEST_SKIP() << vorlek::testing::kNeedsRoot;
    QTemporaryDir dir;
    const fs::path theirs = fs::path(dir.path().toStdString()) / "theirs";
    fs::create_directory(theirs);
    fs::permissions(theirs, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // The scratch folder itself is 0700, root's: the player may pass through it.
    fs::permissions(dir.path().toStdString(), fs::perms::others_exec, fs::perm_options::add);
    const vorlek::testing::Person player{65534, 65534, {}};
    const std::string said = vorlek::testing::As(player, [&] {
        const SettingsStore store(QString::fromStdString((theirs / "config/vorlek/vorlek.ini").string()));
        const Result<void> saved = store.Save(Preferences{});
        return saved ? std::string("saved") : saved.Reason();
    });
    EXPECT_NE(said.find("vorlek.ini cannot be written: its folder cannot be made: Permission denied"), std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(theirs / "config"));
}

TEST(SettingsStore, TheUsersOwnFileIsInTheXdgConfigFolder) {
    // The tests' main points XDG_CONFIG_HOME at a scratch folder.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    EXPECT_EQ(SettingsStore().File(), config + "/vorlek/vorlek.ini");
}

// Sets the variables of one case and puts them back as they were.
class Environment {
  public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            saved_.push_back({name, before != nullptr ? std::optional<std::string>(before) : std::nullopt});
            if (value != nullptr) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A relative XDG_CONFIG_HOME is passed over, as the XDG rules say, and the
// home is the one the scores use: HOME where it is absolute, else the
// password database's, never the root folder.
TEST(SettingsStore, TheUsersFileFollowsTheXdgRulesAndTheHomeOfTheScores) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const QString own = QString(user->pw_dir) + "/.config/vorlek/vorlek.ini";
    struct Case {
        const char* config;  // nullptr: not set
        const char* home;
        QString expected;
    };
    const Case cases[] = {
        {"/somewhere/config", "/home/ann", "/somewhere/config/vorlek/vorlek.ini"},
        {"relcfg", "/home/ann", "/home/ann/.config/vorlek/vorlek.ini"},
        {"", "/home/ann", "/home/ann/.config/vorlek/vorlek.ini"},
        {nullptr, "/home/ann", "/home/ann/.config/vorlek/vorlek.ini"},
        {nullptr, nullptr, own},
        {"relcfg", "relative/home", own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + (c.config ? c.config : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        const Environment environment{{"XDG_CONFIG_HOME", c.config}, {"HOME", c.home}};
        EXPECT_EQ(SettingsStore().File(), c.expected);
    }
}

// Files at the settings' name that are not the program's to write: the
// user's notes, a link (to notes, even to settings), random bytes, a file
// far larger than settings can be. Each gives the fresh start, and neither
// it nor what it leads to is written; a save says why.
TEST(SettingsStore, AFileThatIsNotTheProgramsSettingsIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& file)> make;
        const char* reason;
    };
    const auto write = [](const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    };
    const Case cases[] = {
        {"notes with a comment and a line without '='",
         [&](const std::filesystem::path& file) { write(file, "; mine\n[options]\nsound=false\nbuy milk\n"); },
         "not a settings file the program wrote"},
        {"a link to notes two folders up",
         [&](const std::filesystem::path& file) {
             write(file.parent_path().parent_path().parent_path() / "notes.txt", "[options]\nsound=false\n");
             std::filesystem::create_symlink("../../notes.txt", file);
         },
         "a symbolic link"},
        {"200 KB of random bytes",
         [&](const std::filesystem::path& file) {
             std::string bytes(200 * 1024, '\0');
             std::uint32_t state = 12345;
             for (char& byte : bytes) byte = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
             write(file, bytes);
         },
         "larger than any settings file"},
        {"47 MB",
         [&](const std::filesystem::path& file) {
             write(file, "[options]\nsound=false\n");
             std::filesystem::resize_file(file, 47u << 20);
         },
         "larger than any settings file"},
    };
    Preferences changed;
    changed.marks = MarksAfter({MenuItem::AllLevels});
    changed.lastName = "Ann";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "a" / "b";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "vorlek.ini";
        c.make(file);
        const auto snapshot = [&] {
            std::string all;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path().toStdString())) {
                struct stat status {};
                ::lstat(entry.path().c_str(), &status);
                all += entry.path().string() + " " + std::to_string(status.st_ino) + " " + std::to_string(status.st_size) +
                       " " + std::to_string(status.st_mtim.tv_nsec) + "\n";
            }
            return all;
        };
        const std::string before = snapshot();
        const SettingsStore store(QString::fromStdString(file.string()));
        EXPECT_EQ(store.Load(), Preferences{});
        const Result<void> saved = store.Save(changed);
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.Reason().find(c.reason), std::string::npos) << saved.Reason();
        EXPECT_NE(saved.Reason().find("left as it is"), std::string::npos) << saved.Reason();
        EXPECT_EQ(snapshot(), before);
    }
}

// A save writes a new file and puts it in the old one's place: never half a
// file, never a file left beside it.
TEST(SettingsStore, ASaveReplacesTheFileWholeAndLeavesNothingElse) {
    QTemporaryDir dir;
    const QString file = dir.filePath("vorlek.ini");
    const SettingsStore store(file);
    Preferences preferences;
    ASSERT_TRUE(store.Save(preferences));
    struct stat first {};
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &first), 0);
    preferences.lastName = "Bo";
    ASSERT_TRUE(store.Save(preferences));
    struct stat second {};
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &second), 0);
    EXPECT_NE(first.st_ino, second.st_ino) << "a new file in the old one's place";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"vorlek.ini"});
    EXPECT_EQ(store.Load(), preferences);
}

class KeptSettingsTest : public WindowFixture {
  protected:
    void SetUp() override {
        openInSetUp_ = false;
        WindowFixture::SetUp();
    }
    void Reopen() {
        window_.reset();
        Open();
    }
    // The tile the falling piece is painted with, once a step has drawn it.
    int PieceTile() {
        Step();
        const GameState& state = GameValue().state;
        return GameValue().board[static_cast<std::size_t>(CellIndex(state.blockX[0], state.blockY[0]))];
    }
    // The options' items that a fresh window marks, or leaves unmarked, from the menu table.
    static std::vector<MenuItem> MarkedAtStart(bool marked) {
        std::vector<MenuItem> items;
        for (const MenuEntry& entry : MenuEntries())
            if (entry.option && entry.checkedAtStart == marked) items.push_back(entry.item);
        return items;
    }
    // Clicks, for every option, the item that gives it the other value.
    void TurnEveryOption() {
        for (std::size_t i = 0; i < kOptionCount; ++i) {
            const MenuItem setter = ItemSetting(static_cast<Option>(i));
            const std::optional<MenuItem> partner = PartnerOf(setter);
            Trigger(window_->Item(setter).isChecked() && partner ? *partner : setter);
        }
    }
    std::vector<MenuItem> Marked() const {
        std::vector<MenuItem> marked;
        for (const MenuEntry& entry : MenuEntries())
            if (window_->Item(entry.item).isChecked()) marked.push_back(entry.item);
        return marked;
    }
};

TEST_F(KeptSettingsTest, ChoicesAreShownAgainAtTheNextStart) {
    Open();
    EXPECT_TRUE(window_->PauseWhenAwayItem().isChecked()) << "on at the first start";
    // Every option turned from its first mark; each is kept under its own key.
    TurnEveryOption();
    window_->PauseWhenAwayItem().trigger();
    Reopen();
    EXPECT_EQ(Marked(), MarkedAtStart(false));
    EXPECT_FALSE(window_->PauseWhenAwayItem().isChecked());
    // The engine reads the remembered marks: one colour paints the T-shaped piece grey.
    StartGame(3, 2);
    EXPECT_EQ(PieceTile(), 0);
    EXPECT_EQ(Readout(Label::Level).text(), "1");

    TurnEveryOption();
    window_->PauseWhenAwayItem().trigger();
    Reopen();
    EXPECT_EQ(Marked(), MarkedAtStart(true));
    EXPECT_TRUE(window_->PauseWhenAwayItem().isChecked());
}

TEST_F(KeptSettingsTest, SettingsThatCannotBeWrittenLeaveTheGameAsItWas) {
    Write(dir_.filePath("blocked"), "a file, not a folder");
    Surroundings hooks = Hooks();
    hooks.settings = SettingsStore(dir_.filePath("blocked/settings.ini"));
    window_ = std::make_unique<MainWindow>(std::move(hooks));
    window_->show();
    Trigger(MenuItem::OneColour);
    window_->PauseWhenAwayItem().trigger();
    EXPECT_TRUE(window_->Item(MenuItem::OneColour).isChecked());
    EXPECT_FALSE(window_->Kept().pauseWhenAway);
    StartGame(3, 2);
    EXPECT_EQ(PieceTile(), 0) << "one colour is in force";
}

// The last name entered is offered, selected, at the next entry, in this run
// and the next.
TEST_F(KeptSettingsTest, TheLastNameEnteredIsOfferedSelectedNextTime) {
    Open();
    const auto endAGame = [this] {
        StartGame(3, 2);
        for (int row = 1; row <= 17; ++row)
            for (int column = 1; column <= 7; ++column)
                GameValue().board[static_cast<std::size_t>(CellIndex(column, row))] = 0;
        Step(1);
        HighScoreWindow* scores = window_->Scores().Window();
        EXPECT_NE(scores, nullptr);
        return scores;
    };
    HighScoreWindow* scores = endAGame();
    ASSERT_NE(scores, nullptr);
    QCoreApplication::processEvents();  // an offer posted with the window would be in the box now
    EXPECT_EQ(scores->NameBox().text(), "") << "nothing to offer yet";
    QTest::keyClicks(&scores->NameBox(), "Ann");
    QTest::keyClick(&scores->NameBox(), Qt::Key_Return);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the same run" : "the next run");
        if (run == 1) Reopen();
        scores = endAGame();
        ASSERT_NE(scores, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scores->NameBox().text() == "Ann"; }, 10000));
        EXPECT_EQ(scores->NameBox().selectedText(), "Ann");
        EXPECT_EQ(window_->Scores().Table().NameBoxText(), "Ann") << "the table has what the box shows";
        if (run == 0) QTest::keyClick(&scores->NameBox(), Qt::Key_Return);
    }
    QTest::keyClicks(&scores->NameBox(), "Bo");
    EXPECT_EQ(scores->NameBox().text(), "Bo") << "the offer is replaced by typing";
}

// A game started with remembered options records them, so that the runner,
// which starts from the fresh marks, plays it to the same end.
TEST_F(KeptSettingsTest, ARecordingStartsWithTheRememberedOptionsAndChecks) {
    Open();
    Trigger(MenuItem::AllLevels);
    Trigger(MenuItem::OneColour);
    Reopen();
    const std::filesystem::path file = std::filesystem::path(dir_.path().toStdString()) / "game.vorlek";
    ASSERT_NO_FATAL_FAILURE(RecordInto(file));
    StartGame(3, 2);
    Step(3);
    Trigger(MenuItem::Exit);

    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t wl = text.find("\nmenu mnuWL\n"), fon = text.find("\nmenu mnuFon\n"),
                      start = text.find("\nmenu mnuNew\n");
    ASSERT_NE(wl, std::string::npos) << text;
    ASSERT_NE(fon, std::string::npos) << text;
    ASSERT_NE(start, std::string::npos) << text;
    EXPECT_LT(wl, start);
    EXPECT_LT(fon, start);
    EXPECT_NE(text.find("mnuWL=-1"), std::string::npos) << "the end state shows the option:\n" << text;

    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", QString::fromStdString(file.string())});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "replay matches\n") << text;
}

}  // namespace
}  // namespace vorlek::ui::test
