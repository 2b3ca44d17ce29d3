#pragma once
// Moving a user's file to the desktop trash, the only way the program removes one: a
// slip can be undone from there. Nothing falls back to deleting.
#include <QString>

// True when the file is in a trash folder now. False leaves it where it was.
bool MoveToTrash(const QString& nativePath);
