// What the player chose, kept between runs in the user's own settings file
// (an INI file in the XDG config folder): the game's options, the window's own
// settings and the last name entered for a high score. The headless runner
// never reads it; a window that plays a recorded game starts from the fresh
// marks, as the recording does.
#pragma once

#include <optional>

#include <QPoint>
#include <QSize>
#include <QString>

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

    bool operator==(const Preferences&) const = default;
};

class SettingsStore {
  public:
    // The user's own settings file; file names another one (tests, a
    // scratch folder).
    SettingsStore() = default;
    explicit SettingsStore(QString file) : file_(std::move(file)) {}

    // What is kept: a value that is missing, or is not one the program wrote,
    // keeps its fresh start; a file that cannot be read, or that is not a
    // settings file of the program's (a link, another kind of file, one far
    // larger than settings are), gives them all.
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
};

}  // namespace vorlek::ui
