/*
 * Finds the wave files' folder from the program's own folder: a sound directory beside it, else
 * VORLEK_SOUND_FROM_PROGRAM relative to it, cleaned.
 */
#include "program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorlek::ui {

QString SoundFolder() {
    const QString program = QString::fromStdString(ProgramFolder().string());
    const QString beside = program + "/sound";
    if (QFileInfo(beside).isDir()) return beside;
    return QDir::cleanPath(program + "/" + VORLEK_SOUND_FROM_PROGRAM);
}

}  // namespace vorlek::ui
