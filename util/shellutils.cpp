#include "shellutils.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace util {

namespace {

// A scheme of two or more characters, so that a drive letter ("C:") is not one.
qsizetype schemeLength(const QString &target)
{
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]+:"_s);
    const QRegularExpressionMatch match = scheme.match(target);
    return match.hasMatch() ? match.capturedLength() : 0;
}

// The local file a target names, or an empty string for an address that is not a file.
QString localPath(const QString &target)
{
    if (schemeLength(target) == 0)
        return target;
    const QUrl url(target);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

QString FolderPart(const QString &Target)
{
    if (const qsizetype scheme = schemeLength(Target))
        return Target.left(scheme);
    static const QRegularExpression separator(u"[\\\\/:]"_s);
    return Target.left(Target.lastIndexOf(separator) + 1);
}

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
