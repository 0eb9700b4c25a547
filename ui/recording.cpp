/*
 * Writes a game being played into a file. Start opens the file and, on success, hands the stream,
 * program version, UTC start time and table bytes to a ScriptRecorder, then starts the clock that
 * Now reads. Draws, answers, events and the end pass straight to that recorder, and the first
 * write failure it reports is told once on stderr.
 */
#include "recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDateTime>

namespace vorlek::ui {

std::unique_ptr<Recording> Recording::Start(const QString& file, std::string_view scoreBytes, QString& reason) {
    std::unique_ptr<Recording> recording(new Recording(file, scoreBytes));
    if (recording->out_.fail()) {
        reason = QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO));
        return nullptr;
    }
    return recording;
}

Recording::Recording(const QString& file, std::string_view scoreBytes) : file_(file) {
    // Cleared so that Start reports the open's own errno; when the failure sets none, Start
    // reports EIO.
    errno = 0;
    out_.open(file.toLocal8Bit().constData(), std::ios::binary | std::ios::trunc);
    if (!out_) return;
    const std::string date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    recorder_.emplace(out_, VORLEK_VERSION, date, scoreBytes);
    clock_.start();
}

void Recording::Event(long at, std::string_view line) {
    recorder_->Event(at, line);
    WarnOnFailure();
}

void Recording::End(std::string_view stateText) {
    if (std::exchange(ended_, true)) return;
    recorder_->End(stateText);
    WarnOnFailure();
}

void Recording::WarnOnFailure() {
    // The game goes on; the player learns once that its recording stopped being whole.
    if (!recorder_->Failed() || std::exchange(warned_, true)) return;
    std::fprintf(stderr, "vorlek: the recording in %s could not be written; it ends here\n",
                 file_.toLocal8Bit().constData());
}

}  // namespace vorlek::ui
