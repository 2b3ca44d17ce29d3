#pragma once
// Copying the library folder into the user's favourites: file by file, replacing a file
// of the same name but never deleting anything, and refusing when both sides are the
// same folder (or one holds the other), which would copy the library onto itself.
#include <QString>

struct ExportOutcome {
    bool refused = false;  // source and target overlap: nothing was touched
    int copied = 0;
    int failed = 0;
};

// True when the two folders are the same one or one lies inside the other.
bool FoldersOverlap(const QString& first, const QString& second);

// Copies every file under source to the same relative place under target.
ExportOutcome CopyFolderInto(const QString& source, const QString& target);
