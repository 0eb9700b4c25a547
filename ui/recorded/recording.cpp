/*
 * Writes a game's recording to a file: Start creates the file, refusing one of keep, and a
 * ScriptRecorder writes every piece through it, opening with the version, the start time in UTC
 * and the table's bytes. After each event and after the end, the first failure of writing is
 * warned of on standard error.
 */
#include "recording.h"

#include <cstdio>
#include <utility>

#include <QDateTime>
#include <QFile>

namespace vorlek::ui {

Result<std::unique_ptr<Recording>> Recording::Start(const std::filesystem::path& file,
                                                    const std::vector<std::filesystem::path>& keep,
                                                    std::string_view scoreBytes) {
    VORLEK_TRY_ASSIGN(RecordingFile opened, RecordingFile::Create(file, keep));
    std::unique_ptr<Recording> recording(new Recording(file, std::move(opened), scoreBytes));
    // A write that failed while the recorder was being set up fails Start itself.
    VORLEK_TRY(recording->recorder_->Written());
    return recording;
}

Recording::Recording(std::filesystem::path path, RecordingFile file, std::string_view scoreBytes)
    : path_(std::move(path)), file_(std::move(file)) {
    const std::string date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    // The recorder writes through file_, which the initializer list has already built.
    recorder_.emplace([this](std::string_view piece, bool event) { return file_.Write(piece, event); },
                      VORLEK_VERSION, date, scoreBytes);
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

QString Recording::Why() const {
    return QFile::decodeName(path_.c_str()) + ": " + QString::fromLocal8Bit(recorder_->Written().Reason().c_str());
}

void Recording::WarnOnFailure() {
    // The warning comes once, though every later event fails too.
    if (Written() || std::exchange(warned_, true)) return;
    std::fprintf(stderr, "vorlek: the recording stopped at its last whole event: %s\n", Why().toLocal8Bit().constData());
}

}  // namespace vorlek::ui
