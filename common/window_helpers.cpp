#include "common/window_helpers.h"

#include "common/window_placement.h"
#include "platform/prompter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

void SafeEnableWindow(QWidget* window, bool enable)
{
    if (window)
        window->setEnabled(enable);
}

bool BrowseForFolder(std::string* path, std::string_view initialFolder, std::string_view title)
{
    return Prompter().PickFolder(title, initialFolder, path);
}

namespace {

// Before it shows, a window may not know its decoration yet: then its owner's, which the
// window manager has drawn already, else the style's guess. The window's own is asked
// of its platform window, made here without marking the window native (as winId()
// does): a native window with a parent makes every widget of that parent native, and
// the frame, composed with OpenGL, then flushed its bars into plain windows it cannot
// draw on and left them black.
QMargins ExpectedDecoration(QWidget* window, const QWidget* owner)
{
    window->createWinId();
    const QMargins own = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (!own.isNull())
        return own;
    const QMargins owners = MarginsBetween(owner->frameGeometry(), owner->geometry());
    if (owner != window && !owners.isNull())
        return owners;
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    return QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border, border, border);
}

}  // namespace

void PlaceOnScreen(QWidget* window, const QRect& inner)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* ownerScreen = owner->screen();
    if (!ownerScreen)
        return window->setGeometry(inner);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QMargins decoration = ExpectedDecoration(window, owner);
    const QRect outer = FitOntoScreens(inner.marginsAdded(decoration), screens, ownerScreen->availableGeometry());
    window->setGeometry(outer.marginsRemoved(decoration));
}

// The manager draws the caption, followed by the program's name as Qt appends it, in a
// bold face of its own; the desktop's title font in bold stands for it. The icon and
// three buttons each take about a title bar's height, and the caption keeps a margin
// on both sides.
int WidthForWholeCaption(const QWidget* window)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font, window);
    QString caption = window->windowTitle();
    if (const QString program = QGuiApplication::applicationDisplayName(); !program.isEmpty())
        caption += QStringLiteral(" \u2014 ") + program;
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}
