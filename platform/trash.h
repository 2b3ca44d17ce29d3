#pragma once
// Moving a user's file to the desktop trash, the only way the program removes one: a
// slip can be undone from there. Nothing falls back to deleting.
#include <QString>

// True when the file is in a trash folder now. False leaves it where it was and, with
// why, says what stood in the way: the folder concerned and the system's reason.
bool MoveToTrash(const QString& nativePath, QString* why = nullptr);
