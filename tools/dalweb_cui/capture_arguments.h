#pragma once
// One page to capture, as the helper's command line or one request line gives it:
//
//   URL BMP-PATH SIZE [KWD-PATH]
#include <QString>
#include <QStringList>
#include <QUrl>

enum CaptureExitCode { kDone = 0, kBadArguments = 1, kLoadFailed = 2, kOutOfTime = 3, kWriteFailed = 4 };

struct CaptureArguments {
    QUrl url;
    QString bmpPath;
    int size = 0;
    QString kwdPath;
};

bool ParseCaptureArguments(const QStringList& arguments, CaptureArguments* args);
