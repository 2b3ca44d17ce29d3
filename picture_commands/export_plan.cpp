#include "picture_commands/export_plan.h"

#include "platform/outside_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder's path with links resolved where it exists, so that two spellings of one
// folder compare equal; a folder still to be made keeps its clean absolute path.
QString Canonical(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool Holds(const QString& outer, const QString& inner)
{
    return inner == outer || inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
}

}  // namespace

bool FoldersOverlap(const QString& first, const QString& second)
{
    const QString a = Canonical(first);
    const QString b = Canonical(second);
    return Holds(a, b) || Holds(b, a);
}

ExportOutcome CopyFolderInto(const QString& source, const QString& target)
{
    ExportOutcome outcome;
    if (FoldersOverlap(source, target)) {
        outcome.refused = true;
        return outcome;
    }
    const QDir from(source);
    QDirIterator files(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString destination = target + u'/' + from.relativeFilePath(file);
        // The user's own file at the target is replaced only by a whole copy: a copy cut
        // short by a full disk leaves it as it was.
        if (QDir().mkpath(QFileInfo(destination).absolutePath()) && CopyOutsideFile(QFile::encodeName(file), destination))
            ++outcome.copied;
        else
            ++outcome.failed;
    }
    return outcome;
}
