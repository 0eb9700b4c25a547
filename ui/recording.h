// A game recorded to a file as it is played: every event the engine and the
// high-score window see, with what it drew and asked, at the time it came.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QElapsedTimer>
#include <QString>

#include "recorded_game.h"

namespace vorlek::ui {

class Recording {
  public:
    // Starts recording into file, which begins with the table's bytes; the
    // reason instead when the file cannot be written.
    static std::unique_ptr<Recording> Start(const QString& file, std::string_view scoreBytes, QString& reason);

    long Now() const { return static_cast<long>(clock_.elapsed()); }
    void Draw(double u) { recorder_->Draw(u); }
    void Answer(bool yes) { recorder_->Answer(yes); }
    void Event(long at, std::string_view line);
    // The window's state at its end; only the first call writes.
    void End(std::string_view stateText);

  private:
    Recording(const QString& file, std::string_view scoreBytes);
    void WarnOnFailure();

    QString file_;
    std::ofstream out_;
    std::optional<ScriptRecorder> recorder_;
    QElapsedTimer clock_;
    bool ended_ = false;
    bool warned_ = false;
};

}  // namespace vorlek::ui
