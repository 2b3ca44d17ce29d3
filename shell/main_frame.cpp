#include "shell/main_frame.h"

#include "resources/command_ids.h"
#include "shell/lorix_app.h"
#include "common/program_settings.h"
#include "common/window_placement.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"
#include "resources/toolbar_bitmap.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QOpenGLWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

const int kStatusPaneIds[] = {61204, 61205};
// The status bar draws each pane's sunken frame this far beside it.
const int kStatusPaneFrameMargin = 2;
const int kMenuBarPositions = 8;
const int kHeadlinePosition = 7;
// The tool bar is the frame's top band: the picture window's two bars and the web
// window's sit on it in two rows, from 1 and from 49 pixels below the menu bar. The
// second row is 22 pixels high in the fonts its numbers were made for; the band leaves
// room for the few pixels more that the dialog units of other fonts come to.
const int kTopBandHeight = 74;
const int kSecondRowTop = 49;

QString MenuText(const std::string& cp932)
{
    return FromCp932(cp932);
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

}  // namespace

// A menu bar draws and measures every entry in its own font, whatever the entry's
// action says; the headline the frame shows from feeds is drawn bold, and measured so
// that the bold text is never cut.
class HeadlineMenuStyle : public QProxyStyle {
public:
    QString headline;  // the entry's text as the menu bar holds it; empty for none

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem && widget && IsHeadline(option)) {
            const QString& text = static_cast<const QStyleOptionMenuItem*>(option)->text;
            result.rwidth() += QFontMetrics(Bold(widget->font())).size(Qt::TextShowMnemonic, text).width() -
                               widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
        }
        return result;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_MenuBarItem || !IsHeadline(option)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setFont(Bold(painter->font()));
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }

private:
    bool IsHeadline(const QStyleOption* option) const
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        return item && !headline.isEmpty() && item->text == headline;
    }
};

CMainFrame::CMainFrame(FramePanes panes, bool englishResources)
    : m_panes(std::move(panes)), m_englishResources(englishResources)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromCp932(CurrentResources().String(kMainFrameResource)));
    // On X the web views draw through OpenGL. A frame made for plain painting was
    // destroyed and made again as the first web view came in (a tab a later copy
    // handed over), and a close clicked meanwhile went to the window being destroyed.
    // Made for OpenGL from the start, the frame keeps its window. The offscreen
    // platform has no OpenGL to flush through and keeps plain painting.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        (new QOpenGLWidget(this))->hide();
    BindFrameCommands();
    BuildMenuBar();
    BuildAccelerators();
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    m_router.SetTargets({});
}

bool CMainFrame::Create()
{
    return CreateWebWindow() && CreatePanes();
}

bool CMainFrame::CreateWebWindow()
{
    WaitCursor wait;
    m_webWindow = m_panes.makeWebWindow ? m_panes.makeWebWindow(*this) : nullptr;
    if (!m_webWindow)
        return false;
    setCentralWidget(m_webWindow->Widget());
    return true;
}

bool CMainFrame::CreatePanes()
{
    WaitCursor wait;
    m_pictureWindow = m_panes.makePictureWindow ? m_panes.makePictureWindow(m_webWindow, *this) : nullptr;
    if (!m_pictureWindow)
        return false;
    m_webWindow->SetPictureWindow(m_pictureWindow);
    m_router.SetTargets({m_webWindow, m_pictureWindow, this, &theApp});
    m_webWindow->UpdateBarButtons();

    if (!CreateStatusBar())
        return false;
    if (m_panes.makePageSettingsBar) {
        m_pageSettingsBar = m_panes.makePageSettingsBar(statusBar());
        if (m_pageSettingsBar) {
            m_pageSettingsBar->Widget()->show();
            // The strip lies on the status bar, outside its layout: the status bar is at
            // least as tall, so the window's bottom edge cuts none of the strip's controls.
            statusBar()->setMinimumHeight(m_pageSettingsBar->Widget()->height());
            KeepRoomForPageSettingsBar();
            SyncPageSettingsBar();
        }
    }
    ProgramSettings& settings = m_pictureWindow->Settings();
    statusBar()->setVisible(settings.m_StatusBar != 0);
    CreateToolBar();
    ShowToolBars(settings.m_ToolBar);

    m_webWindow->SetPaneMode(m_webWindow->PaneMode());
    m_pictureWindow->Widget()->setFocus();
    qApp->installEventFilter(this);
    TrackPageHover(QCursor::pos());
    return true;
}

// The start-up import runs a long loop with its own dialog: the frame is on the
// screen first, so the library paints behind the dialog while it works.
void CMainFrame::ShowAndStart()
{
    RestoreWindowPlacement();
    show();
    update();
    m_pictureWindow->ImportAtStartup();
    m_pictureWindow->Widget()->update();
}

void CMainFrame::BindFrameCommands()
{
    m_commands.OnUpdate(kCmdToggleToolBar, [this](CommandUi& ui) {
        if (m_pictureWindow)
            ui.SetCheck(m_pictureWindow->Settings().m_ToolBar != 0);
    });
    m_commands.On(kCmdStatusBar, [this] { OnToggleStatusBar(); });
    m_commands.OnUpdate(kCmdStatusBar, [this](CommandUi& ui) {
        if (m_pictureWindow)
            ui.SetCheck(m_pictureWindow->Settings().m_StatusBar != 0);
    });
    BindViewMode(kCmdFreeView, kViewFree);
    BindViewMode(kCmdFolderView, kViewFolder);
    BindViewMode(kCmdFolderView2, kViewFolder);
    BindViewMode(kCmdFreeView2, kViewFree);
    BindViewMode(kCmdNewestView2, kViewNewest);
    BindViewMode(kCmdOldestView2, kViewOldest);
    BindViewMode(kCmdNewestView, kViewNewest);
    BindViewMode(kCmdOldestView, kViewOldest);
    BindViewMode(kCmdSearchView, kViewSearch);
    BindViewMode(kCmdColorSimilarOfSelected, kViewColorSimilar);
    m_commands.On(kCmdOnlineHelp, [this] { OnOnlineHelp(); });
    m_commands.OnUpdate(kCmdOnlineHelp, [](CommandUi& ui) { ui.Enable(); });
    // The item stays enabled and does nothing.
    m_commands.On(kCmdInert, [] {});
    m_commands.OnUpdate(kCmdInert, [](CommandUi&) {});
    // Full screen is not offered: its update handler keeps it disabled, so its
    // handler is never reached.
    m_commands.On(kCmdFullScreen, [] {});
    m_commands.OnUpdate(kCmdFullScreen, [](CommandUi& ui) { ui.Enable(false); });
    // The address bar takes Alt+D when the web window exists; the frame's entry
    // only keeps the accelerator enabled.
    m_commands.On(kCmdAddressInput, [] {});
    m_commands.OnUpdate(kCmdAddressInput, [](CommandUi&) {});
}

void CMainFrame::BindViewMode(int command, int mode)
{
    m_commands.On(command, [this, mode] {
        if (m_pictureWindow)
            m_pictureWindow->ChangeViewMode(mode);
    });
    m_commands.OnUpdate(command, [this, mode](CommandUi& ui) {
        if (m_pictureWindow)
            ui.SetCheck(m_pictureWindow->ViewMode() == mode);
    });
}

void CMainFrame::BuildMenuBar()
{
    menuBar()->clear();
    const Menu* menu = CurrentResources().FindMenu(kMainFrameResource);
    if (!menu)
        return;
    for (const MenuItem& item : menu->items) {
        if (item.kind == MenuItemKind::Popup) {
            QMenu* popup = menuBar()->addMenu(MenuText(item.text));
            m_router.AddMenuItems(popup, item.items);
        } else if (item.kind == MenuItemKind::Command) {
            menuBar()->addAction(m_router.MakeCommandAction(item, menuBar()));
        }
    }
}

void CMainFrame::BuildAccelerators()
{
    const AcceleratorTable* table = CurrentResources().FindAccelerators(kMainFrameResource);
    if (!table)
        return;
    for (const Accelerator& entry : table->entries) {
        auto* action = new QAction(this);
        action->setShortcut(KeySequenceOf(entry));
        m_router.BindShortcut(action, entry.command);
        addAction(action);
    }
}

bool CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_statusText = new QLabel(bar);
    m_statusText->setTextFormat(Qt::PlainText);
    bar->addWidget(m_statusText, 1);
    // The two right panes take their width from their strings (54 blanks each).
    for (int id : kStatusPaneIds) {
        auto* pane = new QLabel(FromCp932(CurrentResources().String(id)), bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(pane);
        m_statusPanes.push_back(pane);
    }
    return true;
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->setFixedHeight(kTopBandHeight);
    const Toolbar* table = CurrentResources().FindToolbar(kMainFrameResource);
    if (!table)
        return;
    m_toolBar->setIconSize(QSize(table->buttonWidth, table->buttonHeight));
    // A new icon size gives the tool bar back the icons' height.
    m_toolBar->setFixedHeight(kTopBandHeight);
    QImage strip = ToolbarBitmap(*table);
    int cell = 0;
    for (const ToolbarButton& button : table->buttons) {
        if (button.command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QPixmap picture = QPixmap::fromImage(
            strip.copy(cell++ * table->buttonWidth, 0, table->buttonWidth, table->buttonHeight));
        // The button's string holds the status-bar prompt, then after "\n" the tooltip.
        QString text = FromCp932(CurrentResources().String(button.command));
        int newline = text.indexOf(QLatin1Char('\n'));
        auto* action = m_toolBar->addAction(QIcon(picture), QString());
        action->setStatusTip(newline < 0 ? text : text.left(newline));
        action->setToolTip(newline < 0 ? text : text.mid(newline + 1));
        m_router.Bind(action, button.command);
    }
    m_router.TrackToolBar(m_toolBar);
}

void CMainFrame::RestoreWindowPlacement()
{
    ProgramSettings* settings = m_pictureWindow ? &m_pictureWindow->Settings() : nullptr;
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    if (!settings || !settings->m_LAST_WINDOW_SIZE_AND_POS) {
        ProgramSettings fresh;
        fresh.m_LW_PTNORMALPOSITIONRIGHT = 1024;
        fresh.m_LW_PTNORMALPOSITIONBOTTOM = 768;
        PlaceFrame(RestoredPlacement(fresh, screens).normal);
        return;
    }
    settings->m_LW_FLAGS = kPlacementSetMinPosition;
    FramePlacement placement = RestoredPlacement(*settings, screens);
    PlaceFrame(placement.normal);
    if (placement.maximized)
        setWindowState(Qt::WindowMaximized);
}

void CMainFrame::StoreWindowPlacement()
{
    const Qt::WindowStates state = windowState();
    const bool minimized = state & Qt::WindowMinimized;
    const bool maximized = state & Qt::WindowMaximized;
    const QRect normal = (minimized || maximized) ? normalGeometry().marginsAdded(FrameMargins()) : frameGeometry();
    StorePlacement(m_pictureWindow->Settings(), normal, minimized, maximized);
}

// A top-level move places the frame's outer corner; its size is the client's until the
// window manager has told the frame's margins, so the size is fitted once it is shown.
void CMainFrame::PlaceFrame(const QRect& frame)
{
    m_placedFrame = frame;
    move(frame.topLeft());
    resize(frame.size());
}

void CMainFrame::FitFrameIntoPlacement()
{
    const QMargins margins = FrameMargins();
    if (m_placedFrame.isNull() || margins.isNull() || windowState() != Qt::WindowNoState)
        return;
    // Once only: the moves and resizes that follow are the user's.
    const QRect placed = std::exchange(m_placedFrame, QRect());
    resize(placed.size().shrunkBy(margins));
    move(placed.topLeft());
}

QMargins CMainFrame::FrameMargins() const
{
    return MarginsBetween(frameGeometry(), geometry());
}

// The frame's margins are known only once the window manager has decorated the frame,
// which on a busy machine comes long after the frame shows; decorating moves the
// frame's inside below the title bar, so the move tells when the size can be fitted.
bool CMainFrame::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        FitFrameIntoPlacement();
    return handled;
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The tool bar lays its buttons out once it shows.
    QTimer::singleShot(0, this, [this] { PlaceBandBars(); });
}

void CMainFrame::SetStatusText(const std::string& text, int flag)
{
    if (flag != 0 || !m_statusText)
        return;
    statusBar()->clearMessage();
    m_statusText->setText(FromCp932(text));
}

void CMainFrame::ShowToolBars(int show)
{
    if (m_toolBar)
        m_toolBar->setVisible(show != 0);
    if (!m_pictureWindow)
        return;
    // The picture window's bars belong to the band, not to the picture window, so
    // that the split never cuts them off.
    for (QWidget* bar : {m_pictureWindow->BarHost(), m_pictureWindow->SearchBar()}) {
        if (!bar)
            continue;
        if (bar->parentWidget() != this)
            bar->setParent(this);
        bar->setVisible(show != 0);
    }
    PlaceBandBars();
}

// The picture window's button bar fills the band's first row; the frame's own buttons
// stand in the second, left of the picture window's search bar. Returns where they
// end, in the frame's coordinates.
int CMainFrame::PlaceToolBarButtons(int top)
{
    if (!m_toolBar || m_toolBar->isHidden())
        return 0;
    int right = 0;
    for (QAction* action : m_toolBar->actions()) {
        QWidget* button = m_toolBar->widgetForAction(action);
        if (!button || button->isHidden())
            continue;
        const int rowTop = m_toolBar->mapFrom(this, QPoint(0, top + kSecondRowTop)).y();
        button->move(button->x(), rowTop + std::max(0, (kTopBandHeight - kSecondRowTop - button->height()) / 2));
        right = std::max(right, button->mapTo(this, QPoint(button->width(), 0)).x());
    }
    return right;
}

// In the frame's client coordinates, which begin below the menu bar. The picture
// window's search bar is as wide as its controls in the language shown, where the
// row has room for it beside the least the web window's bars need; it gives up
// width down to its own least otherwise. The web window's bars follow it.
void CMainFrame::PlaceBandBars()
{
    if (!m_pictureWindow)
        return;
    const QWidget* menu = menuWidget();
    const int top = menu && !menu->isHidden() ? menu->geometry().bottom() + 1 : 0;
    if (QWidget* host = m_pictureWindow->BarHost()) {
        host->setGeometry(0, top + 1, 520, kSecondRowTop - 1);
        host->raise();
    }
    if (QWidget* searchBar = m_pictureWindow->SearchBar()) {
        // It stays left of the web window's address bar and over the picture pane.
        const int left = PlaceToolBarButtons(top);
        const QSize natural = searchBar->sizeHint();
        const int room = width() - left - (m_webWindow ? m_webWindow->BandBarsLeastWidth() : 0);
        const int barWidth = std::clamp(room, std::min(searchBar->minimumSizeHint().width(), natural.width()),
                                        natural.width());
        searchBar->setGeometry(left, top + kSecondRowTop, barWidth,
                               std::clamp(natural.height(), 22, kTopBandHeight - kSecondRowTop));
        searchBar->raise();
        if (m_webWindow)
            m_webWindow->SetPictureBarsRight(searchBar->isHidden() ? 0 : left + barWidth);
    }
}

bool CMainFrame::EnableMainMenu(bool enable)
{
    const QList<QAction*> items = menuBar()->actions();
    for (int i = 0; i < items.size() && i < kMenuBarPositions; ++i)
        items[i]->setEnabled(enable);
    menuBar()->update();
    return !items.isEmpty();
}

bool CMainFrame::ShowMenuBar(bool show)
{
    if (show)
        BuildMenuBar();
    else
        menuBar()->clear();
    menuBar()->setVisible(show);
    PlaceBandBars();
    if (m_pictureWindow)
        m_pictureWindow->SetClientEdge(show);
    return true;
}

void CMainFrame::ShowStatusBar(bool show)
{
    statusBar()->setVisible(show);
}

bool CMainFrame::IsPointInFrame(const QPoint& screenPoint) const
{
    return frameGeometry().contains(screenPoint);
}

bool CMainFrame::SetMenuHeadline(const std::string& text, bool grey)
{
    const QList<QAction*> items = menuBar()->actions();
    if (items.size() <= kHeadlinePosition)
        return false;
    QAction* headline = items[kHeadlinePosition];
    // Headlines come from feeds: a "&" is shown, never taken as a mnemonic.
    const QString shown = FromCp932(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!m_headlineStyle) {
        m_headlineStyle = new HeadlineMenuStyle;
        m_headlineStyle->setParent(menuBar());
        menuBar()->setStyle(m_headlineStyle);
    }
    m_headlineStyle->headline = shown;
    headline->setText(shown);
    headline->setEnabled(!grey);
    menuBar()->update();
    return true;
}

void CMainFrame::SyncPageSettingsBar()
{
    if (m_pageSettingsBar)
        m_pageSettingsBar->Sync();
}

void CMainFrame::SetPageZoom(int tenths)
{
    if (m_pageSettingsBar)
        m_pageSettingsBar->SetZoom(tenths);
}

void CMainFrame::TrackPageHover(const QPoint& screenPoint)
{
    if (!m_webWindow)
        return;
    const int old = m_pageHoverState;
    m_pageHoverState = m_webWindow->PtInPageArea(screenPoint) ? 1 : 0;
    if (m_pageHoverState == 1 && old != 1)
        m_webWindow->FocusCurrentTab();
}

void CMainFrame::OnToggleStatusBar()
{
    ProgramSettings& settings = m_pictureWindow->Settings();
    settings.m_StatusBar = !settings.m_StatusBar;
    ShowStatusBar(settings.m_StatusBar != 0);
}

// Lorix has no help site to open; saying so beats a tab that can only fail to load.
void CMainFrame::OnOnlineHelp()
{
    Prompter().Info(CurrentResources().String(kNoOnlineHelpString));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A long loop is working on data the windows own: close once it has ended.
    if (IsBusy()) {
        event->ignore();
        CloseWhenIdle(this);
        return;
    }
    if (m_pictureWindow && m_pictureWindow->IsCreditsPlaying()) {
        m_pictureWindow->RequestCreditsStop();
        event->ignore();
        return;
    }
    WaitCursor wait;
    // The close goes on from here: a copy started while the library is saved waits
    // for it and opens its own window, rather than hand its addresses to this one.
    theApp.OnMainWindowClosed();
    if (m_pictureWindow) {
        ProgramSettings& settings = m_pictureWindow->Settings();
        settings.m_colorPickDlg = m_pictureWindow->IsColorPickToolOpen() ? 1 : 0;
        if (settings.m_LAST_WINDOW_SIZE_AND_POS) {
            StoreWindowPlacement();
            m_pictureWindow->SaveSettings();
        }
        m_pictureWindow->CloseLibrary();
    }
    event->accept();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PlacePageSettingsBar();
    PlaceBandBars();
}

// The strip's room in the status bar's layout is one pane of its width, so the status
// text ends where the strip begins; the pane's frame lies under the strip. The panes'
// blanks, sized for the fonts the strip was made for, left a sunken box showing beside
// the strip in other fonts.
void CMainFrame::KeepRoomForPageSettingsBar()
{
    for (size_t i = 1; i < m_statusPanes.size(); ++i)
        m_statusPanes[i]->hide();
    m_statusPanes.front()->setFixedWidth(m_pageSettingsBar->Widget()->width() - 2 * kStatusPaneFrameMargin);
}

void CMainFrame::PlacePageSettingsBar()
{
    if (!m_pageSettingsBar)
        return;
    QWidget* bar = m_pageSettingsBar->Widget();
    bar->move(m_statusPanes.front()->x() - kStatusPaneFrameMargin, 0);
    bar->update();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (m_webWindow)
        m_webWindow->PlaceDockedGraph();
}

void CMainFrame::focusInEvent(QFocusEvent* event)
{
    QMainWindow::focusInEvent(event);
    if (m_webWindow)
        m_webWindow->Widget()->setFocus();
}

// Input reaches the frame's window before any widget inside it, so this sees every
// press and wheel turn once, whichever widget then gets it. A middle click on a link
// needs nothing here: the browser engine itself asks for a background tab, which the
// web window opens.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The picture window's search bar keeps to the pane wherever the split puts it, and
    // the page settings strip to its room in the status bar.
    const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (placed && m_pictureWindow && watched == m_pictureWindow->Widget()) {
        PlaceBandBars();
        return false;
    }
    if (placed && !m_statusPanes.empty() && watched == m_statusPanes.front()) {
        PlacePageSettingsBar();
        return false;
    }
    if (!m_webWindow || watched != windowHandle())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton &&
            m_webWindow->TryMouseGesture(press->globalPosition().toPoint()))
            m_pageHoverState = 0;
    } else if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (m_pageHoverState != kPageHoverModalDialog && !m_webWindow->IsGraphDocked())
            TrackPageHover(wheel->globalPosition().toPoint());
    }
    return false;
}
