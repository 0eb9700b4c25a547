// What the player chose, kept between runs in the user's own settings file
// (an INI file in the XDG config folder): the game's options, the window's own
// settings, the last name entered for a high score and the player's keys. The headless runner
// never reads it; a window that plays a recorded game starts from the fresh
// marks, as the recording does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPoint>
#include <QSize>
#include <QString>

#include "game_keys.h"
#include "vorlek/result.h"
#include "vorlek/window_model.h"

namespace vorlek::ui {

struct Preferences {
    MenuMarks marks;            // the options' check marks
    bool pauseWhenAway = true;  // pause a game in progress when the player turns away from it
    bool fullScreen = false;
    QString lastName;           // offered in the name box at the next high score
    bool maximised = false;
    std::optional<QSize> windowSize;    // the window's size when neither maximised nor full screen
    std::optional<QPoint> windowPlace;  // and where it was; never known on Wayland
    PlayerKeys keys = {};       // [keys]: a line for each action whose key the player changed

    bool operator==(const Preferences&) const = default;
};

class SettingsStore {
  public:
    // The user's own settings file; file names another one (tests, a
    // scratch folder).
    SettingsStore() = default;
    explicit SettingsStore(QString file) : file_(std::move(file)) {}
    // Where a line that Load passes over is said; standard error unless given.
    SettingsStore& SayingTo(std::function<void(const std::string&)> say) {
        say_ = std::move(say);
        return *this;
    }

    // What is kept: a value that is missing, or is not one the program wrote,
    // keeps its fresh start; a file that cannot be read, or that is not a
    // settings file of the program's (a link, another kind of file, one far
    // larger than settings are), gives them all. A [keys] line that cannot
    // stand (key_choice.h) is said, once for each time the file is read,
    // and its action keeps the game's own key.
    Preferences Load() const;
    // Writes all of it, every field of Preferences through one table, into a
    // new file that then takes the old one's place; fails, with the reason,
    // when the file cannot be written, and leaves a file that is not the
    // program's as it is.
    Result<void> Save(const Preferences& preferences) const;

    // The file read and written: $XDG_CONFIG_HOME/vorlek/vorlek.ini, where
    // XDG_CONFIG_HOME is an absolute path, else under the home the scores use.
    QString File() const;

  private:
    QString file_;  // empty: the user's own
    std::function<void(const std::string&)> say_;
};

}  // namespace vorlek::ui
