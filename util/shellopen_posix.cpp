// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtcompat.h"
#include "shellutils.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace util {

namespace {

// The local file a target names, or an empty string for an address that is not a file.
QString localPath(const QString &target)
{
    if (schemeLength(target) == 0)
        return target;
    const QUrl url(target);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

bool ShellOpen(const QString &Target, const QString &Parameters)
{
    if (Target.isEmpty())
        return false;
    const QString folder = FolderPart(Target);
    const QString workingDirectory = QFileInfo(folder).isDir() ? folder : QString();

    QString argument = Target;
    const QString path = localPath(Target);
    if (!path.isEmpty()) {
        const QFileInfo file(path);
        if (!file.exists())
            return false;
        // An absolute path never begins with "-", so no program takes it for an option.
        argument = file.absoluteFilePath();
        if (!Parameters.isEmpty() && file.isFile() && file.isExecutable())
            return QProcess::startDetached(
                argument, QProcess::splitCommand(Parameters), workingDirectory);
    }

    const QString openCommand = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (openCommand.isEmpty())
        return false;
    return QProcess::startDetached(openCommand, { argument }, workingDirectory);
}

} // namespace util
