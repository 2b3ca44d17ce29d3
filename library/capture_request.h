#pragma once
// What the import engine and the capture helper say to each other when one helper run
// serves many pages: each page is one request line holding the arguments its own run
// of the helper would have had on its command line, and each answer one line holding
// the exit code that run would have ended with. A started engine costs more than a
// page, so it is started once for the pages of an import.
#include <QByteArray>
#include <QStringList>

// Started with this as its only argument, the helper reads request lines on its standard
// input and writes answer lines on its standard output until its input ends.
inline constexpr char kCapturePagesOption[] = "--pages";

// The arguments separated by tabs, each percent-encoded from UTF-8, so that no letter
// of a URL or a path can end a field or the line; ends with a line feed.
QByteArray CaptureRequestLine(const QStringList& arguments);
// The arguments of a request line, with or without its line end.
QStringList CaptureRequestArguments(QByteArray line);

QByteArray CaptureAnswerLine(int exitCode);
// False for a line that is not an answer (anything else the helper's engine printed).
bool ReadCaptureAnswer(QByteArray line, int* exitCode);
