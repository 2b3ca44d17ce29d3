// dalweb_cui: renders one web page into a bitmap file for the library's page
// thumbnails, and on request writes the page's keywords beside it.
//
//   dalweb_cui URL BMP-PATH SIZE [KWD-PATH]
//
// The page is laid out in a SIZE x SIZE view that is never shown on screen, with
// page scripts switched off, and written as a 24-bit BMP of exactly that size once the
// engine has drawn it (for a bare picture address, once the picture is drawn). With
// KWD-PATH, one CR LF line of the words of the page's keywords meta tag follows, in
// CP932 and separated by single blanks, as the import engine splits them.
//
// Exit codes: 0 done, 1 bad arguments, 2 the page did not load, 3 out of time (also a
// picture that was never drawn), 4 an output file could not be written.
//
// Qt WebEngine needs a display (Xvfb will do). Run as root it also needs
// QTWEBENGINE_DISABLE_SANDBOX=1 in the environment; the helper leaves that choice
// to whoever starts it rather than switching the sandbox off for every user.
#include "platform/codepage.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

enum ExitCode { kDone = 0, kBadArguments = 1, kLoadFailed = 2, kOutOfTime = 3, kWriteFailed = 4 };

// A page that never answers must not hold the import engine (which waits for us) for ever.
constexpr int kRunLimitMs = 60000;
// The first real frame comes some tens of milliseconds after the load finished; a page
// or picture not drawn by then is given up on.
constexpr int kFirstFrameLimitMs = 3000;
constexpr int kGrabPollMs = 20;
constexpr int kMaxSize = 8192;
// The import engine reads no more of the keywords line than this many bytes.
constexpr std::size_t kMaxKeywordsLine = 8191;

struct Arguments {
    QUrl url;
    QString bmpPath;
    int size = 0;
    QString kwdPath;
};

bool ParseArguments(int argc, char** argv, Arguments* args)
{
    if (argc != 4 && argc != 5)
        return false;
    char* end = nullptr;
    const long size = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || size <= 0 || size > kMaxSize)
        return false;
    args->url = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));
    args->bmpPath = QString::fromLocal8Bit(argv[2]);
    args->size = static_cast<int>(size);
    if (argc == 5)
        args->kwdPath = QString::fromLocal8Bit(argv[4]);
    return args->url.isValid() && !args->bmpPath.isEmpty() && (argc == 4 || !args->kwdPath.isEmpty());
}

// Until the engine has painted the page, a grab shows one colour all over: the view's
// empty backdrop, or for a bare picture address the picture viewer's dark backdrop
// before the picture is drawn on it. A page may be any colour itself, dark ones too,
// so only a frame of one of those backdrops counts as empty, never "not white".
bool IsUniform(const QImage& frame, QRgb* colour)
{
    const QRgb first = frame.pixel(0, 0);
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        if (!std::all_of(line, line + frame.width(), [first](QRgb pixel) { return pixel == first; }))
            return false;
    }
    *colour = first;
    return true;
}

// For a document that is a bare picture: the backdrop the engine's picture viewer
// draws around it, as CSS gives it ("rgb(14, 14, 14)"); empty for any other document.
const char kPictureBackdropScript[] =
    "document.contentType.startsWith('image/') && document.body"
    "  ? getComputedStyle(document.body).backgroundColor : ''";

std::optional<QRgb> ParseCssColour(const QString& text)
{
    static const QRegularExpression rgb(QStringLiteral("^rgba?\\((\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return qRgb(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// Runs in the application's own script world, which page scripts being off does not stop.
const char kKeywordsScript[] =
    "(function () {"
    "  for (const meta of document.getElementsByTagName('meta')) {"
    "    if ((meta.getAttribute('name') || '').trim().toLowerCase() === 'keywords')"
    "      return meta.getAttribute('content') || '';"
    "  }"
    "  return '';"
    "})()";

// The meta tag lists its words with commas (Japanese pages also with "、" or "，")
// and blanks; the import engine splits at single blanks. Words past the length the
// engine reads are left out whole rather than cut.
std::string KeywordsLine(const QString& content)
{
    static const QRegularExpression separators(QStringLiteral("[,\\x{3001}\\x{FF0C}\\s\\x{3000}]+"));
    std::string line;
    for (const QString& word : content.split(separators, Qt::SkipEmptyParts)) {
        const std::string bytes = ToCp932(word);
        const std::size_t separator = line.empty() ? 0 : 1;
        if (line.size() + separator + bytes.size() > kMaxKeywordsLine)
            break;
        if (separator)
            line += ' ';
        line += bytes;
    }
    return line;
}

bool WriteKeywords(const QString& path, const std::string& line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const std::string text = line + "\r\n";
    const bool written = file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

class PageCapture : public QObject {
public:
    explicit PageCapture(const Arguments& args)
        : m_args(args)
        , m_profile(std::make_unique<QWebEngineProfile>())  // off the record: nothing is left on disk
    {
        QWebEngineSettings* settings = m_profile->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        m_page = new QWebEnginePage(m_profile.get(), &m_view);
        m_view.setPage(m_page);
        m_view.setAttribute(Qt::WA_DontShowOnScreen);
        m_view.resize(args.size, args.size);
        // The engine's render widget needs an OpenGL window. Made without one, the view's
        // window is made again when the first page arrives, and that new window is mapped
        // on the screen whatever the view's attribute says; made with one, it never is.
        m_view.winId();
        m_view.windowHandle()->setSurfaceType(QSurface::OpenGLSurface);
        connect(m_page, &QWebEnginePage::loadFinished, this, &PageCapture::OnLoadFinished);
        m_pollTimer.setInterval(kGrabPollMs);
        connect(&m_pollTimer, &QTimer::timeout, this, &PageCapture::PollFrame);
    }

    void Start()
    {
        QTimer::singleShot(kRunLimitMs, this, [] { QCoreApplication::exit(kOutOfTime); });
        m_view.show();
        m_page->load(m_args.url);
    }

private:
    void OnLoadFinished(bool ok)
    {
        if (m_loaded)
            return;
        if (!ok) {
            QCoreApplication::exit(kLoadFailed);
            return;
        }
        m_loaded = true;
        m_sinceLoad.start();
        m_page->runJavaScript(QString::fromLatin1(kPictureBackdropScript), QWebEngineScript::ApplicationWorld,
                              [this](const QVariant& backdrop) {
                                  m_pictureBackdrop = ParseCssColour(backdrop.toString());
                                  m_pollTimer.start();
                              });
    }

    bool IsBackdrop(const QImage& frame) const
    {
        if (frame.isNull())
            return true;
        QRgb colour = 0;
        if (!IsUniform(frame, &colour))
            return false;
        return colour == m_page->backgroundColor().rgb() || colour == m_pictureBackdrop;
    }

    // A frame is taken once it shows more than a backdrop and the next grab shows the
    // same, so that a picture still being drawn is not taken half done. A page that
    // never settles (an animation) gives its last frame at the time limit; a page that
    // is its backdrop colour in truth is that frame, but a picture never drawn is no
    // capture at all.
    void PollFrame()
    {
        const QImage frame = m_view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const bool content = !IsBackdrop(frame);
        const bool settled = content && frame == m_lastFrame;
        m_lastFrame = content ? frame : QImage();
        if (!settled && m_sinceLoad.elapsed() < kFirstFrameLimitMs)
            return;
        m_pollTimer.stop();
        if (!content && m_pictureBackdrop) {
            QCoreApplication::exit(kOutOfTime);
            return;
        }
        if (!WriteBitmap(frame)) {
            QCoreApplication::exit(kWriteFailed);
            return;
        }
        if (m_args.kwdPath.isEmpty()) {
            QCoreApplication::exit(kDone);
            return;
        }
        m_page->runJavaScript(QString::fromLatin1(kKeywordsScript), QWebEngineScript::ApplicationWorld,
                              [this](const QVariant& content) {
                                  const bool written = WriteKeywords(m_args.kwdPath, KeywordsLine(content.toString()));
                                  QCoreApplication::exit(written ? kDone : kWriteFailed);
                              });
    }

    bool WriteBitmap(const QImage& frame) const
    {
        QImage image = frame.convertToFormat(QImage::Format_RGB888);
        const QSize size(m_args.size, m_args.size);
        if (image.size() != size)  // a high-density screen grabs more pixels than asked
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return !image.isNull() && image.save(m_args.bmpPath, "BMP");
    }

    Arguments m_args;
    // Declared before the view, so the page (a child of the view) goes before its profile.
    std::unique_ptr<QWebEngineProfile> m_profile;
    QWebEngineView m_view;
    QWebEnginePage* m_page = nullptr;
    QTimer m_pollTimer;
    QElapsedTimer m_sinceLoad;
    QImage m_lastFrame;  // the previous grab when it showed more than a backdrop
    std::optional<QRgb> m_pictureBackdrop;
    bool m_loaded = false;
};

}  // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!ParseArguments(argc, argv, &args)) {
        std::fputs("usage: dalweb_cui URL BMP-PATH SIZE [KWD-PATH]\n", stderr);
        return kBadArguments;
    }
    // Our arguments stay ours: a URL such as "-reverse" or "--single-process" must
    // reach neither Qt's nor the engine's option parsing.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    PageCapture capture(args);
    capture.Start();
    return app.exec();
}
