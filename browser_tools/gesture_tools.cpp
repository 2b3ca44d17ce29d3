/*
 * Watches the application's mouse events for right-button strokes over the page and runs the
 * command a stroke stands for. The event filter holds the press back from the page, feeds moves
 * and wheel turns to m_tracker, and on release acts on the outcome: a plain click is replayed to
 * the page, a wheel turn has already switched tabs, and a command runs once the release is
 * handled. One overlay serves both the stroke and the short refusal mark, and both set an override
 * cursor, so the order of ending one and starting the other matters.
 */
#include "browser_tools/gesture_tools.h"

#include "common/read_only_run.h"
#include "resources/command_ids.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/tab_strip_paint.h"
#include "browser/web_dlg.h"
#include "browser_tools/gesture_settings_dlg.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kGestureStatusString = 62029;
constexpr int kRefusalMarkMs = 250;

}  // namespace

// Lies over the page area and lets every input through to the page. It shows the
// stroke while the right button is held, or a refusal mark for a moment; hiding it
// is what repaints the page.
class GestureOverlay : public QWidget {
public:
    GestureOverlay(const GestureRecognizer& gestures, QWidget* parent) : QWidget(parent), m_gestures(gestures)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    void ShowStroke(const QRect& page)
    {
        m_markKind = -1;
        Cover(page);
    }
    void SetStroke(const std::string& command, const std::string& stroke)
    {
        m_command = command;
        m_stroke = stroke;
        update();
    }
    // The mark's place in the web window's client coordinates.
    void ShowMark(const QRect& page, int kind, const QPoint& at)
    {
        m_markKind = kind;
        m_markAt = at;
        Cover(page);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The trail and the mark are in web window coordinates while the overlay's origin is the
        // page's corner; the shift brings them together. The rectangle from geometry() is in the
        // same coordinates.
        painter.translate(-pos());
        const QRect page = geometry();
        if (m_markKind >= 0) {
            PaintMark(painter, page);
            return;
        }
        m_gestures.DrawTrail(painter, !m_command.empty());
        DrawGestureOverlay(painter, page, m_command, m_stroke, parentWidget()->font());
    }

private:
    void Cover(const QRect& page)
    {
        setGeometry(page);
        show();
        // Sibling widgets made after the overlay would otherwise lie above it.
        raise();
        update();
    }

    void PaintMark(QPainter& painter, const QRect& page) const
    {
        // A tenth of the shorter side, but at least 50: a page of 800 by 600 gives 60, one of 400
        // by 300 gives 50.
        const int g = std::max(std::min(page.width(), page.height()) / 10, 50);
        painter.setPen(QPen(QColor(255, 0, 0), 20, Qt::SolidLine));
        painter.setBrush(Qt::white);
        const int x = m_markAt.x();
        const int y = m_markAt.y();
        if (m_markKind == 1 || m_markKind == 2) {
            // Kind 1 puts the circle to the left of the point, kind 2 to the right. The radius is
            // about g times the root of two, so the slanted bar ends on the circle: for g 60, r is
            // 84.
            const int cx = m_markKind == 1 ? x - g : x + g;
            const int r = static_cast<int>(g * 1.41);
            painter.drawEllipse(QPoint(cx, y), r, r);
            painter.drawLine(cx + g, y - g, cx - g, y + g);
        } else {
            painter.drawLine(x - g, y - g, x + g, y + g);
            painter.drawLine(x + g, y - g, x - g, y + g);
        }
    }

    const GestureRecognizer& m_gestures;
    std::string m_command;
    std::string m_stroke;
    int m_markKind = -1;
    QPoint m_markAt;
};

MouseGestures::MouseGestures(WebDlg& web)
    : QObject(&web), m_web(web), m_overlay(new GestureOverlay(m_gestures, &web))
{
    m_gestures.SetFilePath(ProgramDir() + "lorix_gesture.dat");
    LoadGestureTable(m_gestures);
    m_web.ExtendCommands().On(kCmdGestureSettings, ProgramFolderChange([this] { OnGestureSettings(); }));
    m_web.RefusalMark = [this](int kind) { ShowRefusalMark(kind); };
    m_markTimer.setSingleShot(true);
    connect(&m_markTimer, &QTimer::timeout, this, &MouseGestures::EndRefusalMark);
    // The page's input widget is made and remade by the engine; watching the
    // application's events finds it whichever it is now.
    qApp->installEventFilter(this);
}

// The web window's members are gone by now: only the cursor is put right.
MouseGestures::~MouseGestures()
{
    // Each override pushed on the application's cursor stack needs its own restore, since the
    // stack outlives this object.
    if (m_tracker.Tracking())
        QApplication::restoreOverrideCursor();
    if (m_cursorHidden)
        QApplication::restoreOverrideCursor();
}

bool MouseGestures::IsPageInput(QObject* watched) const
{
    for (QObject* up = watched->parent(); up; up = up->parent()) {
        // The nearest HtmlView above decides: the widget must be the one that takes its input, and
        // the view must lie in this web window, not in another.
        if (auto* view = qobject_cast<HtmlView*>(up))
            return view->focusProxy() == watched && m_web.isAncestorOf(view);
    }
    return false;
}

bool MouseGestures::Gate(const QPoint& screenPoint) const
{
    const WebDlgSettings& settings = m_web.Settings();
    if (!settings.m_CHECK_MOUSE_GESTURE || m_web.IsGraphDocked())
        return false;
    return m_web.PtInPageArea(screenPoint);
}

bool MouseGestures::eventFilter(QObject* watched, QEvent* event)
{
    // The replayed click passes through here too; without this test its press would begin a new
    // stroke.
    if (m_replaying || !watched->isWidgetType())
        return false;
    if (!m_tracker.Tracking()) {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::RightButton || !IsPageInput(watched) ||
            !Gate(press->globalPosition().toPoint()))
            return false;
        StartTracking(static_cast<QWidget*>(watched), *press);
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The release went where this filter never saw it: the stroke is void.
        if (!(move->buttons() & Qt::RightButton)) {
            // Finish ends the tracking; its outcome is dropped, so no command or click follows.
            m_tracker.Finish(m_web.Settings().m_CHECK_MOUSE_GESTURE_SENSE);
            EndStroke();
            return false;
        }
        TrackMove(*move);
        return true;
    }
    case QEvent::Wheel:
        TrackWheel(*static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            return false;
        FinishTracking();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void MouseGestures::StartTracking(QWidget* input, const QMouseEvent& press)
{
    // Comes before the cross cursor is set: restoring pops the topmost cursor, which must still be
    // the blank one. It also stops the timer that would hide the overlay in mid-stroke.
    EndRefusalMark();
    m_input = input;
    m_pressAt = press.position();
    m_pressAtScreen = press.globalPosition();
    ShowStatus(UiString(kGestureStatusString));
    QApplication::setOverrideCursor(Qt::CrossCursor);
    m_tracker.Start();
    QRect page;
    m_web.GetPageRect(&page);
    // Clears the last stroke's texts, or the new one would begin with the old command and in
    // green.
    m_overlay->SetStroke({}, {});
    m_overlay->ShowStroke(page);
}

void MouseGestures::TrackMove(const QMouseEvent& move)
{
    QRect page;
    m_web.GetPageRect(&page);
    const QPoint point = m_web.mapFromGlobal(move.globalPosition().toPoint());
    // A move off the page adds no point, but the stroke stays open and goes on when the pointer
    // returns.
    if (!page.contains(point))
        return;
    m_tracker.Move(point, m_web.Settings().m_CHECK_MOUSE_GESTURE_SENSE);
    ShowStatus(UiString(kGestureStatusString) + m_tracker.Stroke() + "  " + m_tracker.Command());
    m_overlay->SetStroke(m_tracker.Command(), m_tracker.Stroke());
}

void MouseGestures::TrackWheel(const QWheelEvent& wheel)
{
    const int delta = wheel.angleDelta().y();
    if (delta == 0)
        return;
    // Lets the release be told from a plain click, so that no context menu follows a change of
    // tab.
    m_tracker.Wheel();
    if (delta < 0)
        m_web.SelectRightTab();
    else
        m_web.SelectLeftTab();
}

void MouseGestures::EndStroke()
{
    // Takes back the cross cursor of StartTracking, so it must run exactly once a stroke.
    QApplication::restoreOverrideCursor();
    m_overlay->hide();
    ShowStatus(std::string());
}

void MouseGestures::FinishTracking()
{
    const GestureTracker::Outcome outcome = m_tracker.Finish(m_web.Settings().m_CHECK_MOUSE_GESTURE_SENSE);
    // Runs before the outcome is handled: ShowRefusalMark uses the same overlay and sets its own
    // cursor, which a later EndStroke would hide and pop.
    EndStroke();
    switch (outcome) {
    case GestureTracker::Outcome::kClick:
        ReplayRightClick();
        return;
    case GestureTracker::Outcome::kWheel:
        m_web.SetPageHoverState(0);
        return;
    case GestureTracker::Outcome::kRefused:
        ShowRefusalMark(0);
        return;
    case GestureTracker::Outcome::kCommand:
        break;
    }
    // The action is fixed now and captured by value, so the delayed run does not depend on what
    // the tracker or the address has become by then.
    const GestureAction action = ActionOf(m_tracker.Command(), IsImageUrl(m_web.Url()));
    m_web.SetPageHoverState(0);
    // The command may close the very tab whose input widget is handling this release.
    QTimer::singleShot(0, this, [this, action] { RunAction(action); });
}

// The page never saw the press: it gets the click now, and with it the engine's
// context menu.
void MouseGestures::ReplayRightClick()
{
    QWidget* input = m_input;
    if (!input)
        return;
    m_replaying = true;
    QMouseEvent press(QEvent::MouseButtonPress, m_pressAt, m_pressAtScreen, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
    // Tested again because handling the press may have done away with the widget.
    if (m_input) {
        QMouseEvent release(QEvent::MouseButtonRelease, m_pressAt, m_pressAtScreen, Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(input, &release);
    }
    m_replaying = false;
}

void MouseGestures::RunAction(GestureAction action)
{
    switch (action) {
    case GestureAction::kNone: break;
    case GestureAction::kBack: m_web.GoBack(); break;
    case GestureAction::kForward: m_web.GoForward(); break;
    case GestureAction::kUp: m_web.BrUp(); break;
    case GestureAction::kClose: m_web.CloseTab(); break;
    case GestureAction::kRefresh: m_web.RefreshTab(); break;
    case GestureAction::kCopy: RunWebCommand(kCmdDuplicateTab); break;
    case GestureAction::kNew: RunWebCommand(kCmdNewTab); break;
    case GestureAction::kStop: m_web.StopTab(); break;
    case GestureAction::kLeftTab: m_web.SelectLeftTab(); break;
    case GestureAction::kRightTab: m_web.SelectRightTab(); break;
    case GestureAction::kRefuse: ShowRefusalMark(0); return;
    case GestureAction::kRefuseLeft: ShowRefusalMark(1); return;
    case GestureAction::kRefuseRight: ShowRefusalMark(2); return;
    }
    m_web.update();
}

void MouseGestures::RunWebCommand(int id)
{
    if (const CommandTable::Handler* handler = m_web.Commands().FindHandler(id))
        (*handler)();
}

void MouseGestures::ShowStatus(const std::string& text)
{
    if (ShellServices* shell = m_web.Shell())
        shell->SetStatusText(text, 0);
}

void MouseGestures::ShowRefusalMark(int kind)
{
    QRect page;
    m_web.GetPageRect(&page);
    // A second mark within the first one's time must not push another blank cursor, because
    // EndRefusalMark pops only one.
    if (!m_cursorHidden) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
        m_cursorHidden = true;
    }
    m_overlay->ShowMark(page, kind, m_web.mapFromGlobal(QCursor::pos()));
    // Starting the timer again while it runs gives the newer mark its full 250 ms.
    m_markTimer.start(kRefusalMarkMs);
}

// Also called when no mark is up, as at a stroke's start; the flag then keeps it from popping a
// cursor that is not its own.
void MouseGestures::EndRefusalMark()
{
    m_markTimer.stop();
    if (m_cursorHidden) {
        QApplication::restoreOverrideCursor();
        m_cursorHidden = false;
    }
    m_overlay->hide();
}

void MouseGestures::OnGestureSettings()
{
    WebDlgSettings& settings = m_web.Settings();
    // The dialog works on the live m_gestures, so table changes need no copying back; the switch
    // and the sensitivity are copied in and taken over only on OK.
    GestureSettingsDlg dialog(m_gestures);
    dialog.m_CHECK_MOUSE_GESTURE = settings.m_CHECK_MOUSE_GESTURE ? 1 : 0;
    dialog.m_CHECK_MOUSE_GESTURE_SENSE = settings.m_CHECK_MOUSE_GESTURE_SENSE;
    m_web.SetPageHoverState(kPageHoverModalDialog);
    if (dialog.RunModal() == kIdOk) {
        settings.m_CHECK_MOUSE_GESTURE = dialog.m_CHECK_MOUSE_GESTURE != 0;
        settings.m_CHECK_MOUSE_GESTURE_SENSE = dialog.m_CHECK_MOUSE_GESTURE_SENSE;
        settings.Save(Profile(), m_web.Tabs());
    }
    m_web.SetPageHoverState(0);
}
