/*
 * Keeps the player's preferences in an INI file through QSettings: the menu options,
 * pause-when-away, full screen, maximised, window size and place, and the last name typed for a
 * high score. Load starts from a default Preferences and replaces only values stored in exactly
 * the form Save writes, so a missing, mistyped or hand-edited key keeps its default. Save writes
 * every value, flushes, and turns the file's status into a failure message. Each call opens the
 * file afresh.
 */
#include "settings.h"

#include <memory>
#include <optional>
#include <utility>

#include <QFileInfo>
#include <QSettings>

namespace vorlek::ui {
namespace {

// The keys of the options, by Option; the words are the file's own, so that a
// renamed menu item does not lose what players have kept.
constexpr const char* kOptionKeys[kOptionCount] = {"options/sound", "options/allLevels", "options/differentColours"};
constexpr const char* kPauseWhenAwayKey = "window/pauseWhenAway";
constexpr const char* kFullScreenKey = "window/fullScreen";
constexpr const char* kMaximisedKey = "window/maximised";
constexpr const char* kSizeKey = "window/size";    // WIDTHxHEIGHT
constexpr const char* kPlaceKey = "window/place";  // X,Y
constexpr const char* kLastNameKey = "highScores/lastName";

// An empty path means the per-user INI location Qt picks for organisation and application vorlek;
// any other path is used as it stands.
std::unique_ptr<QSettings> Open(const QString& file) {
    if (file.isEmpty()) return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "vorlek", "vorlek");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// Only the words the program writes count: QVariant would take any other
// text as true.
std::optional<bool> Flag(const QSettings& settings, const char* key) {
    const QVariant value = settings.value(key);
    // A missing key gives an invalid QVariant and so no value; text such as "1" or "yes" gives
    // none either.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    if (value.toString() == "true") return true;
    if (value.toString() == "false") return false;
    return std::nullopt;
}

// Two whole numbers with a separator between, as the program writes them.
std::optional<std::pair<int, int>> Pair(const QSettings& settings, const char* key, QChar separator) {
    const QVariant value = settings.value(key);
    QStringList parts;
    if (value.typeId() == QMetaType::QString) {
        parts = value.toString().split(separator);
    } else if (value.typeId() == QMetaType::QStringList && separator == ',') {
        // The settings file reads a list of words from commas not in quotes.
        parts = value.toStringList();
    }
    // For example "800x600" gives 800 and 600, while "800x600x2" or "800" give nothing.
    if (parts.size() != 2) return std::nullopt;
    bool firstOk = false;
    bool secondOk = false;
    const int first = parts[0].toInt(&firstOk);
    const int second = parts[1].toInt(&secondOk);
    // A part that is not a whole number, or does not fit an int, leaves the pair unread.
    if (!firstOk || !secondOk) return std::nullopt;
    return std::pair{first, second};
}

}  // namespace

QString SettingsStore::File() const { return Open(file_)->fileName(); }

Preferences SettingsStore::Load() const {
    Preferences preferences;
    const std::unique_ptr<QSettings> settings = Open(file_);
    // A file that cannot be read gives the defaults entire.
    if (settings->status() == QSettings::AccessError) return preferences;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const std::optional<bool> on = Flag(*settings, kOptionKeys[i]);
        if (!on) continue;
        const MenuItem setter = ItemSetting(static_cast<Option>(i));
        // A stored true clicks the option's setter and a stored false its partner item, so an
        // option with no stored word keeps its default mark.
        preferences.marks.Click(*on ? setter : *PartnerOf(setter));
    }
    preferences.pauseWhenAway = Flag(*settings, kPauseWhenAwayKey).value_or(preferences.pauseWhenAway);
    preferences.fullScreen = Flag(*settings, kFullScreenKey).value_or(preferences.fullScreen);
    preferences.maximised = Flag(*settings, kMaximisedKey).value_or(preferences.maximised);
    // A size with a zero or negative side is ignored; the place may hold any whole numbers.
    if (const auto size = Pair(*settings, kSizeKey, 'x'); size && size->first > 0 && size->second > 0)
        preferences.windowSize = QSize(size->first, size->second);
    if (const auto place = Pair(*settings, kPlaceKey, ',')) preferences.windowPlace = QPoint(place->first, place->second);
    const QVariant name = settings->value(kLastNameKey);
    if (name.typeId() == QMetaType::QString) preferences.lastName = name.toString();
    return preferences;
}

Result<void> SettingsStore::Save(const Preferences& preferences) const {
    const std::unique_ptr<QSettings> settings = Open(file_);
    const auto word = [](bool on) { return QString(on ? "true" : "false"); };
    for (std::size_t i = 0; i < kOptionCount; ++i)
        settings->setValue(kOptionKeys[i], word(preferences.marks.IsChecked(static_cast<Option>(i))));
    settings->setValue(kPauseWhenAwayKey, word(preferences.pauseWhenAway));
    settings->setValue(kFullScreenKey, word(preferences.fullScreen));
    settings->setValue(kMaximisedKey, word(preferences.maximised));
    // With no size or place in the preferences, that key is left as the file had it.
    if (preferences.windowSize)
        settings->setValue(kSizeKey, QString("%1x%2").arg(preferences.windowSize->width()).arg(preferences.windowSize->height()));
    if (preferences.windowPlace)
        settings->setValue(kPlaceKey, QString("%1,%2").arg(preferences.windowPlace->x()).arg(preferences.windowPlace->y()));
    settings->setValue(kLastNameKey, preferences.lastName);
    // Written out now so that the status below reflects this save.
    settings->sync();
    switch (settings->status()) {
        case QSettings::NoError: return {};
        case QSettings::AccessError: return Failure{settings->fileName().toStdString() + " cannot be written"};
        case QSettings::FormatError: return Failure{settings->fileName().toStdString() + " is not a settings file"};
    }
    // Any other status counts as success.
    return {};
}

}  // namespace vorlek::ui
