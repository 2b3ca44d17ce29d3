#include "library/item_thumbnail.h"

#include "common/url_shortcut.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

constexpr int kIconSide = LorixImage::kThumbnailSide;
const QColor kIconBackground(192, 192, 192);
// The keywords line is read up to this many bytes.
constexpr qint64 kMaxKeywordsLine = 8191;

// A sheet with a turned-down corner and a globe: what an Internet shortcut looks like
// where the platform offers no icon (no icon theme, as on a bare build machine).
void DrawFallbackIcon(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal fold = 28;
    const QRectF sheet(22, 8, 84, 112);
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(64, 64, 64), 3));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);

    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    painter.setBrush(QColor(224, 224, 224));
    painter.drawPath(corner);

    const QRectF globe(34, 46, 60, 60);
    painter.setPen(QPen(QColor(24, 72, 160), 3));
    painter.setBrush(QColor(80, 150, 230));
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(globe.adjusted(16, 0, -16, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
}

QPixmap PlatformIcon(const QString& nativePath)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(nativePath));
    return icon.isNull() ? QPixmap() : icon.pixmap(QSize(kIconSide, kIconSide));
}

// The icon is stretched over the whole square, as the program always drew it.
QImage IconPicture(const QString& nativePath)
{
    QImage canvas(kIconSide, kIconSide, QImage::Format_RGB32);
    canvas.fill(kIconBackground);
    QPainter painter(&canvas);
    const QPixmap icon = PlatformIcon(nativePath);
    if (icon.isNull()) {
        DrawFallbackIcon(painter);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(0, 0, kIconSide, kIconSide), icon);
    }
    return canvas;
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The program's length counted as if every argument stood in double quotes after a blank.
std::size_t CommandLineLength(const QString& program, const QStringList& arguments)
{
    std::size_t length = ToCp932(program).size();
    for (const QString& argument : arguments)
        length += 3 + ToCp932(argument).size();
    return length;
}

// The first program exists only where its Windows build was placed in the program folder,
// which never happens on Linux; our own helper does the work there. The first one is never
// given a keywords path, but a keywords file it writes beside the bitmap is read all the same.
QStringList FirstProgramArguments(const QString& url, const QString& bmpPath, int size)
{
    const QString square = QString::number(size) + QLatin1Char('x') + QString::number(size);
    return {QLatin1String("-o") + bmpPath, QStringLiteral("-fbmp"), QLatin1String("-w") + square,
            QLatin1String("-s") + square, QStringLiteral("-t5"), QStringLiteral("-l2"), QStringLiteral("-r"),
            QLatin1String("-u") + url};
}

QStringList HelperArguments(const QString& url, const QString& bmpPath, const QString& kwdPath, int size,
                            bool withKeywords)
{
    QStringList arguments{url, bmpPath, QString::number(size)};
    if (withKeywords)
        arguments.append(kwdPath);
    return arguments;
}

std::string ReadKeywordsLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray line = file.readLine(kMaxKeywordsLine + 1);
    return std::string(TrimBlanks(std::string_view(line.constData(), static_cast<std::size_t>(line.size()))));
}

}  // namespace

bool ItemThumbnailMaker::MakeIconThumbnail(const std::string& path, LorixImage* image)
{
    if (bIconThumbCached) {
        *image = IconThumbCache;
        return true;
    }
    const QString nativePath = NativePath(path);
    if (!QFileInfo::exists(nativePath))
        return false;
    const bool made = image->FromQImage(IconPicture(nativePath));
    IconThumbCache = *image;
    bIconThumbCached = image->IsValid();
    return made;
}

namespace {

// Inside a long loop (an import) the window keeps painting and taking Esc while the
// helper works, and a stop kills the helper at once; false on a stop or the time limit.
bool WaitForCapture(QProcess& process, int limitMs)
{
    constexpr int kSliceMs = 50;
    if (!IsBusy())
        return process.waitForFinished(limitMs);
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(kSliceMs)) {
        PumpMessages();
        if (AbortRequested() || clock.elapsed() >= limitMs || process.state() == QProcess::NotRunning)
            return process.state() == QProcess::NotRunning && !AbortRequested();
    }
    return true;
}

}  // namespace

bool ItemThumbnailMaker::CaptureWebThumbnail(const std::string& path, LorixImage* image, std::string* url,
                                             std::string* keywords)
{
    if (!ReadUrlShortcut(path, url))
        return false;
    if (HandedCapture) {
        *image = *HandedCapture;
        return true;
    }
    return RunCaptureProgram(*url, image, keywords);
}

void ItemThumbnailMaker::EndOfRun()
{
    Helper.Stop();
}

namespace {

// The first program runs once for each page. False when it did not end well on its own.
bool RunFirstProgram(const QString& program, const QStringList& arguments, int limitMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return false;
    if (!WaitForCapture(process, limitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit;
}

}  // namespace

// The outputs go to a folder of their own, never beside the ".url" file: a user's own
// "<name>.bmp" there would otherwise be taken for the capture and deleted with it.
// Our helper's answer is not looked at, as the first program's exit code never was:
// the bitmap it left is the capture.
bool ItemThumbnailMaker::RunCaptureProgram(const std::string& url, LorixImage* image, std::string* keywords)
{
    QTemporaryDir outputs(QDir::tempPath() + QStringLiteral("/lorix_capture_XXXXXX"));
    if (!outputs.isValid())
        return false;
    const QString bmpPath = outputs.filePath(QStringLiteral("page.bmp"));
    const QString kwdPath = outputs.filePath(QStringLiteral("page.kwd"));
    const QString first = ProgramFile("CrenaHtml2jpg.exe");
    const bool useFirst = QFileInfo::exists(first);
    const QString program = useFirst ? first : ProgramFile("dalweb_cui");
    const QStringList arguments = useFirst
        ? FirstProgramArguments(FromCp932(url), bmpPath, CaptureSize)
        : HelperArguments(FromCp932(url), bmpPath, kwdPath, CaptureSize, bAutoKeyword);
    if (CommandLineLength(program, arguments) > kMaxCommandLine)
        return false;
    const bool ended = useFirst ? RunFirstProgram(program, arguments, CaptureLimitMs)
                                : Helper.Capture(program, arguments, CaptureLimitMs) != CaptureHelper::kNoAnswer;
    if (!ended || !image->Load(bmpPath, kFormatBmp))
        return false;
    if (bAutoKeyword)
        *keywords = ReadKeywordsLine(kwdPath);
    return image->IsValid();
}
