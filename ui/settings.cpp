#include "settings.h"

#include <memory>
#include <optional>

#include <QFileInfo>
#include <QSettings>

namespace vorlek::ui {
namespace {

// The keys of the options, by Option; the words are the file's own, so that a
// renamed menu item does not lose what players have kept.
constexpr const char* kOptionKeys[kOptionCount] = {"options/sound", "options/allLevels", "options/differentColours"};
constexpr const char* kPauseWhenAwayKey = "window/pauseWhenAway";
constexpr const char* kFullScreenKey = "window/fullScreen";
constexpr const char* kLastNameKey = "highScores/lastName";

std::unique_ptr<QSettings> Open(const QString& file) {
    if (file.isEmpty()) return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "vorlek", "vorlek");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// Only the words the program writes count: QVariant would take any other
// text as true.
std::optional<bool> Flag(const QSettings& settings, const char* key) {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    if (value.toString() == "true") return true;
    if (value.toString() == "false") return false;
    return std::nullopt;
}

}  // namespace

QString SettingsStore::File() const { return Open(file_)->fileName(); }

Preferences SettingsStore::Load() const {
    Preferences preferences;
    const std::unique_ptr<QSettings> settings = Open(file_);
    if (settings->status() == QSettings::AccessError) return preferences;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const std::optional<bool> on = Flag(*settings, kOptionKeys[i]);
        if (!on) continue;
        const MenuItem setter = ItemSetting(static_cast<Option>(i));
        preferences.marks.Click(*on ? setter : *PartnerOf(setter));
    }
    preferences.pauseWhenAway = Flag(*settings, kPauseWhenAwayKey).value_or(preferences.pauseWhenAway);
    preferences.fullScreen = Flag(*settings, kFullScreenKey).value_or(preferences.fullScreen);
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
    settings->setValue(kLastNameKey, preferences.lastName);
    settings->sync();
    switch (settings->status()) {
        case QSettings::NoError: return {};
        case QSettings::AccessError: return Failure{settings->fileName().toStdString() + " cannot be written"};
        case QSettings::FormatError: return Failure{settings->fileName().toStdString() + " is not a settings file"};
    }
    return {};
}

}  // namespace vorlek::ui
