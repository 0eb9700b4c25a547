#include "program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorlek::ui {

namespace {

// name/ beside the program, else where an install puts it, seen from the program.
QString BesideOrInstalled(const QString& name, const QString& installed) {
    const QString program = QString::fromStdString(ProgramFolder().string());
    const QString beside = program + "/" + name;
    if (QFileInfo(beside).isDir()) return beside;
    return QDir::cleanPath(program + "/" + installed);
}

}  // namespace

QString SoundFolder() { return BesideOrInstalled("sound", VORLEK_SOUND_FROM_PROGRAM); }

QString TranslationsFolder() { return BesideOrInstalled("translations", VORLEK_TRANSLATIONS_FROM_PROGRAM); }

}  // namespace vorlek::ui
