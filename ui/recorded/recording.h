// A game recorded to a file as it is played: every event the engine and the
// high-score window see, with what it drew and asked, at the time it came.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    // Why the recording stopped being written, once, when it has: it ends at
    // its last whole event.
    bool Failed() const { return !recorder_->Written(); }
    std::optional<QString> TakeFailure();
    const std::filesystem::path& File() const { return path_; }

  private:
    void WarnOnFailure();
    QString Why() const;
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
