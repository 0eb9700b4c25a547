#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include "key_choice.h"
#include "vorlek/score_store.h"

namespace vorlek::ui {
namespace {

namespace fs = std::filesystem;

// One kept value: its key in the file ("section/name"), the text written for
// it (none: the key is left out), and how it is read back. Every field of
// Preferences has its row, so that a new one is one more row. The keys have
// a row each for their lines, and no reader of their own: which keys may
// stand is seen from the whole section (ReadKeys).
struct Field {
    QString key;
    std::function<std::optional<QString>(const Preferences&)> write;
    std::function<void(const QVariant&, Preferences&)> read;
};

QString Word(bool on) { return on ? "true" : "false"; }

QString FromWord(std::string_view word) { return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())); }

// Only the words the program writes count: QVariant would take any other
// text as true.
std::optional<bool> Flag(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    if (value.toString() == "true") return true;
    if (value.toString() == "false") return false;
    return std::nullopt;
}

// Two whole numbers with a separator between, as the program writes them.
std::optional<std::pair<int, int>> Pair(const QVariant& value, QChar separator) {
    QStringList parts;
    if (value.typeId() == QMetaType::QString) {
        parts = value.toString().split(separator);
    } else if (value.typeId() == QMetaType::QStringList && separator == ',') {
        // The settings file reads a list of words from commas not in quotes.
        parts = value.toStringList();
    }
    if (parts.size() != 2) return std::nullopt;
    bool firstOk = false;
    bool secondOk = false;
    const int first = parts[0].toInt(&firstOk);
    const int second = parts[1].toInt(&secondOk);
    if (!firstOk || !secondOk) return std::nullopt;
    return std::pair{first, second};
}

// A flag of Preferences.
Field FlagField(const char* key, bool Preferences::*flag) {
    return {key, [flag](const Preferences& p) { return std::optional<QString>(Word(p.*flag)); },
            [flag](const QVariant& value, Preferences& p) { p.*flag = Flag(value).value_or(p.*flag); }};
}

// The name, in quotes, escaped as the settings reader reads it back: quotes
// and backslashes; a name holds no control character.
QString Quoted(const QString& text) {
    QString quoted = "\"";
    for (const QChar c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> all;
        for (const MenuEntry& entry : MenuEntries()) {
            if (entry.settingsKey.empty()) continue;
            const Option option = *entry.option;
            const MenuItem setter = entry.item;
            all.push_back({QString::fromLatin1(entry.settingsKey.data(), static_cast<qsizetype>(entry.settingsKey.size())),
                           [option](const Preferences& p) { return std::optional<QString>(Word(p.marks.IsChecked(option))); },
                           [option, setter](const QVariant& value, Preferences& p) {
                               const std::optional<bool> on = Flag(value);
                               if (!on || p.marks.IsChecked(option) == *on) return;
                               // A pair is set by the item of the value; a check item of its own turns over.
                               const std::optional<MenuItem> partner = PartnerOf(setter);
                               p.marks.Click(*on || !partner ? setter : *partner);
                           }});
        }
        all.push_back(FlagField("window/pauseWhenAway", &Preferences::pauseWhenAway));
        all.push_back(FlagField("window/fullScreen", &Preferences::fullScreen));
        all.push_back(FlagField("window/maximised", &Preferences::maximised));
        all.push_back({"window/size",  // WIDTHxHEIGHT
                       [](const Preferences& p) -> std::optional<QString> {
                           if (!p.windowSize) return std::nullopt;
                           return QString("%1x%2").arg(p.windowSize->width()).arg(p.windowSize->height());
                       },
                       [](const QVariant& value, Preferences& p) {
                           if (const auto size = Pair(value, 'x'); size && size->first > 0 && size->second > 0)
                               p.windowSize = QSize(size->first, size->second);
                       }});
        all.push_back({"window/place",  // X,Y
                       [](const Preferences& p) -> std::optional<QString> {
                           if (!p.windowPlace) return std::nullopt;
                           return QString("%1,%2").arg(p.windowPlace->x()).arg(p.windowPlace->y());
                       },
                       [](const QVariant& value, Preferences& p) {
                           if (const auto place = Pair(value, ',')) p.windowPlace = QPoint(place->first, place->second);
                       }});
        for (std::size_t i = 0; i < kKeyActionCount; ++i) {
            const auto action = static_cast<KeyAction>(i);
            all.push_back({"keys/" + FromWord(WordOf(action)),
                           [action](const Preferences& p) -> std::optional<QString> {
                               const std::optional<QString> key = KeptKey(p.keys, action);
                               if (!key) return std::nullopt;
                               // Keys such as , ; = are read back as they are only in quotes.
                               static const QRegularExpression plain("^[A-Za-z0-9+_]+$");
                               return plain.match(*key).hasMatch() ? *key : Quoted(*key);
                           },
                           nullptr});
        }
        all.push_back({"highScores/lastName", [](const Preferences& p) { return std::optional<QString>(Quoted(p.lastName)); },
                       [](const QVariant& value, Preferences& p) {
                           if (value.typeId() == QMetaType::QString) p.lastName = value.toString();
                       }});
        return all;
    }();
    return fields;
}

// The file's bytes as the program writes them: each section once, its keys
// below it, in the order of Fields.
std::string Format(const Preferences& preferences) {
    std::vector<std::pair<QString, QString>> sections;  // name, lines
    for (const Field& field : Fields()) {
        const std::optional<QString> value = field.write(preferences);
        if (!value) continue;
        const QString key = field.key;
        const QString section = key.section('/', 0, 0);
        auto it = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == section; });
        if (it == sections.end()) it = sections.insert(sections.end(), {section, QString()});
        it->second += key.section('/', 1) + "=" + *value + "\n";
    }
    QString text;
    for (const auto& [section, lines] : sections) text += (text.isEmpty() ? "[" : "\n[") + section + "]\n" + lines;
    return text.toStdString();
}

// Settings are a few hundred bytes; the longest name makes a few KiB.
constexpr off_t kMostSettingsBytes = 16 << 10;

// Whether bytes could be a settings file of the program's: sections, keys
// with values and blank lines, and nothing else; no comment, which the
// program never writes, no NUL.
bool OfTheProgram(const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos) return false;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        QString line = QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(end - at)).trimmed();
        at = end + 1;
        if (line.isEmpty()) continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']') || line.size() < 3) return false;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith(';') || line.startsWith('#')) return false;
    }
    return true;
}

// What stands at the file's name, read without following a link; why it is
// not the program's to read or write, when it is not.
struct Found {
    bool there = false;
    std::string bytes;
    std::optional<std::string> foreign;
};

Found Look(const fs::path& file) {
    Found found;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A file in place of one of its folders: there is no file there either.
        if (errno == ENOENT || errno == ENOTDIR) return found;
        found.there = true;
        found.foreign = errno == ELOOP ? "a symbolic link, which is not followed" : std::strerror(errno);
        return found;
    }
    found.there = true;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        found.foreign = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        found.foreign = "not a regular file";
    } else if (status.st_size > kMostSettingsBytes) {
        found.foreign = "larger than any settings file of the program's";
    } else {
        found.bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < found.bytes.size()) {
            const ssize_t n = ::read(fd, found.bytes.data() + got, found.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        found.bytes.resize(got);
        if (!OfTheProgram(found.bytes)) found.foreign = "not a settings file the program wrote";
    }
    ::close(fd);
    return found;
}

fs::path PathOf(const QString& file) { return fs::path(QFile::encodeName(file).toStdString()); }

}  // namespace

QString SettingsStore::File() const {
    if (!file_.isEmpty()) return file_;
    // As the XDG rules say, a relative XDG_CONFIG_HOME is passed over; the
    // home is the one the scores use.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path folder =
        config != nullptr && fs::path(config).is_absolute() ? fs::path(config) : UserHome() / ".config";
    return QFile::decodeName((folder / "vorlek" / "vorlek.ini").c_str());
}

Preferences SettingsStore::Load() const {
    Preferences preferences;
    const QString file = File();
    const Found found = Look(PathOf(file));
    if (!found.there || found.foreign) return preferences;
    // Read as written, by Qt's reader of settings files, from the bytes seen.
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return preferences;
    for (const Field& field : Fields())
        if (field.read) field.read(settings.value(field.key), preferences);
    std::vector<std::pair<QString, QString>> keyLines;
    settings.beginGroup("keys");
    for (const QString& name : settings.childKeys()) {
        // A value with a comma outside quotes is read as a list, of the pieces between them.
        const QVariant value = settings.value(name);
        keyLines.emplace_back(name, value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString());
    }
    settings.endGroup();
    KeysRead keys = ReadKeys(keyLines);
    preferences.keys = keys.keys;
    for (const std::string& problem : keys.problems) {
        const std::string said = QFile::encodeName(file).toStdString() + ": [keys] " + problem;
        if (say_) {
            say_(said);
        } else {
            std::fprintf(stderr, "vorlek: %s\n", said.c_str());
        }
    }
    return preferences;
}

Result<void> SettingsStore::Save(const Preferences& preferences) const {
    const QString name = File();
    const fs::path file = PathOf(name);
    const std::string where = file.string();
    const Found found = Look(file);
    if (found.foreign) return Failure{where + ": " + *found.foreign + "; it is left as it is"};
    if (found.there && found.bytes == Format(preferences)) return {};
    // The folder's own reason, where it cannot be made, is the true one: the
    // file then fails only for want of it.
    std::error_code error;
    if (fs::create_directories(file.parent_path(), error); error)
        return Failure{where + " cannot be written: its folder cannot be made: " + error.message()};
    // A new file takes the old one's place whole, never written through a
    // link or over half the old.
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Failure{where + " cannot be written: " + std::strerror(errno)};
    const std::string bytes = Format(preferences);
    bool done = true;
    for (std::size_t at = 0; done && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        done = n > 0;
        if (done) at += static_cast<std::size_t>(n);
    }
    done = done && ::fsync(fd) == 0;
    const int saved = errno;
    done = ::close(fd) == 0 && done;
    if (done && ::rename(temporary.c_str(), file.c_str()) == 0) return {};
    const int why = done ? errno : saved;
    ::unlink(temporary.c_str());
    return Failure{where + " cannot be written: " + std::strerror(why == 0 ? ENOSPC : why)};
}

}  // namespace vorlek::ui
