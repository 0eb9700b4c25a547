// A game recorded to a file as it is played: every event the engine and the
// high-score window see, with what it drew and asked, at the time it came.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QString>

#include "vorlek/recorded_game.h"
#include "vorlek/recording_files.h"

namespace vorlek::ui {

class Recording {
  public:
    // Starts recording into file, which begins with the table's bytes; fails
    // when the file cannot be written or is one of keep.
    static Result<std::unique_ptr<Recording>> Start(const std::filesystem::path& file,
                                                    const std::vector<std::filesystem::path>& keep,
                                                    std::string_view scoreBytes);

    long Now() const { return static_cast<long>(clock_.elapsed()); }
    void Draw(double u) { recorder_->Draw(u); }
    void Answer(bool yes) { recorder_->Answer(yes); }
    void Event(long at, std::string_view line);
    // The window's state at its end; only the first call writes.
    void End(std::string_view stateText);

    // Whether every event so far is written, or why the writing stopped: the
    // recording then ends at its last whole event.
    const Result<void>& Written() const { return recorder_->Written(); }
    // The player hears of a stopped recording once: true the first time it is
    // asked after the writing stopped.
    bool TellingOfFailure() { return !Written() && !std::exchange(told_, true); }
    // The file and why its writing stopped, for the player.
    QString Why() const;
    const std::filesystem::path& File() const { return path_; }

  private:
    void WarnOnFailure();
    Recording(std::filesystem::path path, RecordingFile file, std::string_view scoreBytes);

    std::filesystem::path path_;
    RecordingFile file_;
    std::optional<ScriptRecorder> recorder_;
    QElapsedTimer clock_;
    bool ended_ = false;
    bool warned_ = false;
    bool told_ = false;
};

}  // namespace vorlek::ui
