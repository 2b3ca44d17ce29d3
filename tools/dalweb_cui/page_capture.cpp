#include "tools/dalweb_cui/page_capture.h"

#include "platform/codepage.h"
#include "platform/safe_file.h"

#include <QBuffer>
#include <QColor>
#include <QRegularExpression>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace {

// A page that never answers must not hold the import engine (which waits for us) for ever.
constexpr int kRunLimitMs = 60000;
// The first real frame comes some tens of milliseconds after the load finished; a page
// or picture not drawn by then is given up on.
constexpr int kFirstFrameLimitMs = 3000;
constexpr int kGrabPollMs = 20;
constexpr int kPicturesPollMs = 5;
// The import engine reads no more of the keywords line than this many bytes.
constexpr std::size_t kMaxKeywordsLine = 8191;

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

// A page's pictures are decoded some time after its background is drawn, later on a
// busy machine, and two equal grabs in between show the page without them. Once the
// pictures in view are decoded or found broken and the fonts are ready, two frames more
// see them drawn. CSS backgrounds are looked for in the first elements of the document,
// which hold the top of most pages: asking every element of a long page for its style
// would cost more than its capture. Runs in the application's own script world, which
// page scripts being off does not stop.
const char kPicturesScript[] =
    "(function () {"
    "  const inView = (e) => {"
    "    const r = e.getBoundingClientRect();"
    "    return r.bottom > 0 && r.right > 0 && r.top < innerHeight && r.left < innerWidth;"
    "  };"
    "  const decoded = [document.fonts.ready];"
    "  for (const img of document.images)"
    "    if (inView(img)) decoded.push(img.decode());"
    "  const elements = document.getElementsByTagName('*');"
    "  for (let i = 0; i < Math.min(elements.length, 1000); ++i) {"
    "    const background = getComputedStyle(elements[i]).backgroundImage;"
    "    if (background === 'none' || !inView(elements[i])) continue;"
    "    for (const url of background.matchAll(/url\\(\"([^\"]*)\"\\)/g)) {"
    "      const picture = new Image();"
    "      picture.src = url[1];"
    "      decoded.push(picture.decode());"
    "    }"
    "  }"
    "  Promise.allSettled(decoded).then(() => requestAnimationFrame(() => requestAnimationFrame(() => {"
    "    window.lorixPicturesDrawn = true;"
    "  })));"
    "})()";
const char kPicturesDrawnScript[] = "window.lorixPicturesDrawn === true";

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
    return WriteFileAtomically(path, line + "\r\n");
}

}  // namespace

std::unique_ptr<QWebEngineProfile> MakeCaptureProfile()
{
    auto profile = std::make_unique<QWebEngineProfile>();
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    return profile;
}

PageCapture::PageCapture(QWebEngineProfile* profile)
    : m_profile(profile)
{
    m_limitTimer.setSingleShot(true);
    m_limitTimer.setInterval(kRunLimitMs);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] { Finish(kOutOfTime); });
    m_pollTimer.setInterval(kGrabPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &PageCapture::PollFrame);
    m_clearTimer.setInterval(kGrabPollMs);
    connect(&m_clearTimer, &QTimer::timeout, this, &PageCapture::PollClear);
    MakeView();
}

// The page goes first, while everything its last answers would touch is still here:
// the engine answers a script still under way as its page goes.
PageCapture::~PageCapture()
{
    ++m_serial;
    delete m_page;
}

void PageCapture::MakeView()
{
    delete m_page;
    m_view = std::make_unique<QWebEngineView>();
    m_page = new QWebEnginePage(m_profile, m_view.get());
    m_view->setPage(m_page);
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    // The engine's render widget needs an OpenGL window. Made without one, the view's
    // window is made again when the first page arrives, and that new window is mapped
    // on the screen whatever the view's attribute says; made with one, it never is.
    m_view->winId();
    m_view->windowHandle()->setSurfaceType(QSurface::OpenGLSurface);
    connect(m_page, &QWebEnginePage::loadFinished, this, &PageCapture::OnLoadFinished);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &PageCapture::OnLoadingChanged);
}

void PageCapture::Capture(const CaptureArguments& args, std::function<void(int)> finished)
{
    ++m_serial;
    m_args = args;
    m_finished = std::move(finished);
    m_capturing = true;
    m_loaded = false;
    m_lastFrame = QImage();
    m_pictureBackdrop.reset();
    m_view->resize(args.size, args.size);
    m_limitTimer.start();
    m_view->show();
    m_page->load(m_args.url);
}

void PageCapture::Finish(int exitCode)
{
    if (!m_capturing)
        return;
    m_capturing = false;
    ++m_serial;
    m_limitTimer.stop();
    m_pollTimer.stop();
    m_finished(exitCode);
}

void PageCapture::OnLoadFinished(bool ok)
{
    if (!m_capturing || m_loaded)
        return;
    if (!ok) {
        Finish(kLoadFailed);
        return;
    }
    m_loaded = true;
    m_sinceLoad.start();
    m_page->runJavaScript(QString::fromLatin1(kPicturesScript), QWebEngineScript::ApplicationWorld);
    const int serial = m_serial;
    m_page->runJavaScript(QString::fromLatin1(kPictureBackdropScript), QWebEngineScript::ApplicationWorld,
                          [this, serial](const QVariant& backdrop) {
                              if (serial != m_serial)
                                  return;
                              m_pictureBackdrop = ParseCssColour(backdrop.toString());
                              WaitForPictures();
                          });
}

// The grabs start once the page's pictures are drawn, or once the page has had its time
// for them; the first follows the answer at once. The page is asked often, as the
// answer comes a few tens of milliseconds after the load, and each time only once the
// last answer is in, which a busy machine may be slow to give.
void PageCapture::WaitForPictures()
{
    const int serial = m_serial;
    m_page->runJavaScript(QString::fromLatin1(kPicturesDrawnScript), QWebEngineScript::ApplicationWorld,
                          [this, serial](const QVariant& drawn) {
                              if (serial != m_serial)
                                  return;
                              if (!drawn.toBool() && m_sinceLoad.elapsed() < kFirstFrameLimitMs) {
                                  QTimer::singleShot(kPicturesPollMs, this, [this, serial] {
                                      if (serial == m_serial)
                                          WaitForPictures();
                                  });
                                  return;
                              }
                              m_pollTimer.start();
                              PollFrame();
                          });
}

bool PageCapture::IsEmpty(const QImage& frame) const
{
    QRgb colour = 0;
    return frame.isNull() || (IsUniform(frame, &colour) && colour == m_page->backgroundColor().rgb());
}

bool PageCapture::IsBackdrop(const QImage& frame) const
{
    if (IsEmpty(frame))
        return true;
    QRgb colour = 0;
    return IsUniform(frame, &colour) && colour == m_pictureBackdrop;
}

// A frame is taken once it shows more than a backdrop and the next grab shows the
// same, so that a picture still being drawn is not taken half done. A page that
// never settles (an animation) gives its last frame at the time limit; a page that
// is its backdrop colour in truth is that frame, but a picture never drawn is no
// capture at all.
void PageCapture::PollFrame()
{
    const QImage frame = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const bool content = !IsBackdrop(frame);
    const bool settled = content && frame == m_lastFrame;
    m_lastFrame = content ? frame : QImage();
    if (!settled && m_sinceLoad.elapsed() < kFirstFrameLimitMs)
        return;
    m_pollTimer.stop();
    if (!content && m_pictureBackdrop) {
        Finish(kOutOfTime);
        return;
    }
    if (!WriteBitmap(frame)) {
        Finish(kWriteFailed);
        return;
    }
    if (m_args.kwdPath.isEmpty()) {
        Finish(kDone);
        return;
    }
    const int serial = m_serial;
    m_page->runJavaScript(QString::fromLatin1(kKeywordsScript), QWebEngineScript::ApplicationWorld,
                          [this, serial](const QVariant& content) {
                              if (serial != m_serial)
                                  return;
                              const bool written = WriteKeywords(m_args.kwdPath, KeywordsLine(content.toString()));
                              Finish(written ? kDone : kWriteFailed);
                          });
}

bool PageCapture::WriteBitmap(const QImage& frame) const
{
    QImage image = frame.convertToFormat(QImage::Format_RGB888);
    const QSize size(m_args.size, m_args.size);
    if (image.size() != size)  // a high-density screen grabs more pixels than asked
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The program takes whatever bitmap it finds for the capture: a bitmap cut short by
    // a full disk would read as a page with its lower part missing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return !image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP") &&
           WriteFileAtomically(m_args.bmpPath, std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Until a later page has drawn, the engine goes on showing the last one. An empty
// document loaded in its place and seen drawn leaves nothing of it to be grabbed; a
// view that does not get there in time (a renderer gone) is replaced by a new one.
void PageCapture::Clear(std::function<void()> ready)
{
    m_ready = std::move(ready);
    m_blankLoaded = false;
    m_sinceLoad.start();
    m_page->setUrl(QUrl(QStringLiteral("about:blank")));
    m_clearTimer.start();
}

// Only the empty document's own end counts: a page stopped for it ends too.
void PageCapture::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (m_ready && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
        info.url() == QUrl(QStringLiteral("about:blank")))
        m_blankLoaded = true;
}

void PageCapture::PollClear()
{
    if (m_blankLoaded && IsEmpty(m_view->grab().toImage().convertToFormat(QImage::Format_RGB32))) {
        Ready();
        return;
    }
    if (m_sinceLoad.elapsed() >= kFirstFrameLimitMs) {
        MakeView();
        Ready();
    }
}

// The pages gone by are dropped with their history, so none stays kept for going back.
void PageCapture::Ready()
{
    m_clearTimer.stop();
    m_page->history()->clear();
    std::function<void()> ready = std::move(m_ready);
    m_ready = nullptr;
    ready();
}
