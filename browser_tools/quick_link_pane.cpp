#include "browser_tools/quick_link_pane.h"

#include "common/color_helpers.h"
#include "resources/command_ids.h"
#include "common/math_helpers.h"
#include "common/read_only_run.h"
#include "common/ui_strings.h"
#include "browser/tab_strip.h"
#include "browser_tools/link_chip_dlg.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/window_timers.h"
#include "resources/resource_ids.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

namespace {

constexpr int kTimerTicker = 134;
constexpr int kHomePageString = 62069;
constexpr int kSampleFeedString = 62072;
constexpr int kTickerSeparatorString = 62067;
constexpr int kTooManyChipsString = 63400;
// Thirteen underscores, the sample's name, twenty-eight more: the sample feed chip is
// as wide as its ticker should be.
constexpr char kSampleFeedTitle[] = "_____________RSS_Sample____________________________";
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kSelectedBorder = 0xFFDCC0;
constexpr ColorRef kShadow = 0xB4B4B4;
constexpr ColorRef kBandFill = 0xC8C8C8;
constexpr ColorRef kColourDialogStart = 0xC0FFFF;
constexpr int kEdgeGrip = 3;
constexpr int kDragDistance = 10;
// The ticker is laid out as if drawn from 13 pixels left of the chip, so text can
// scroll out at the left.
constexpr int kTickerMargin = 13;

QRect ToQRect(const ChipRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

ColorRef HalvedColour(ColorRef colour)
{
    return MakeColorRef(RedOf(colour) / 2, GreenOf(colour) / 2, BlueOf(colour) / 2);
}

void FrameRect(QPainter& painter, const QRect& rect, ColorRef colour)
{
    const QColor c = ToQColor(colour);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), c);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), c);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), c);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), c);
}

// A letter CP932 lacks comes from whatever face holds it, which may draw it wider than
// the cells it is given (a Japanese face draws the dash full-width): it is narrowed into
// them rather than run into the next letter.
void DrawLetterInCells(QPainter& painter, QPoint at, const QString& letter, int cells)
{
    const double room = kChipCellWidth * cells;
    const double advance = QFontMetricsF(painter.font()).horizontalAdvance(letter);
    if (advance <= room) {
        painter.drawText(at, letter);
        return;
    }
    painter.save();
    painter.translate(at);
    painter.scale(room / advance, 1.0);
    painter.drawText(QPoint(), letter);
    painter.restore();
}

QFont MakeChipFont(bool english)
{
    QFont font(english ? QStringLiteral("Lucida Console") : QString::fromUtf8("ＭＳゴシック"));
    font.setPixelSize(12);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

QuickLinkPane::QuickLinkPane(QWidget* parent, bool englishUi)
    : QWidget(parent), m_englishUi(englishUi), m_timers(new WindowTimers([this](int id) { OnTimer(id); }, this))
{
    setObjectName(QStringLiteral("QuickLink"));
    setGeometry(0, 0, 1, 1);
    setMouseTracking(true);
    hide();
    BindCommands();
    OnCreate();
}

QuickLinkPane::~QuickLinkPane()
{
    SaveChips();
}

void QuickLinkPane::OnCreate()
{
    m_currentUrl = UiString(kHomePageString);
    LoadChips();
    m_chipFont = MakeChipFont(m_englishUi);
    if (m_chips.Chips.empty()) {
        AddChip(UiString(kHomePageString), "wox's", 2, 2, kWhite);
        AddChip(UiString(kSampleFeedString), kSampleFeedTitle, 58, 2, kWhite);
    }
    m_chips.NormaliseTops();
    m_background.Load(NativePath(ProgramDir() + "lorix_ui_3_bg.bmp"));
    m_timers->SetTimer(kTimerTicker, m_tickerPeriod);
}

void QuickLinkPane::BindCommands()
{
    // The chips are kept in the program folder: a run that cannot write it refuses a
    // change of them before a dialog opens or a chip moves.
    m_commands.On(kCmdDeleteChip, ProgramFolderChange([this] { OnDeleteChip(); }));
    m_commands.On(kCmdChipProperties, ProgramFolderChange([this] { OnChipProperties(); }));
    m_commands.On(kCmdAddCurrentPage, ProgramFolderChange([this] { OnAddCurrentPage(); }));
    m_commands.On(kCmdSelectAllChips, [this] { OnSelectAll(); });
    m_commands.On(kCmdChipColour, ProgramFolderChange([this] { OnChipColour(); }));
    m_commands.On(kCmdOpenChip, [this] { OnOpenChip(); });
    m_commands.On(kCmdOpenChipInNewTab, [this] { OnOpenChipInNewTab(); });
    m_commands.On(kCmdArrangeChips, ProgramFolderChange([this] { OnArrange(); }));
}

// A chip beyond the settings file's slots would be lost at the next start, so it is
// refused now, while the user can still see why.
bool QuickLinkPane::AddChip(const std::string& url, const std::string& title, int x, int y, ColorRef colour)
{
    if (m_chips.Full()) {
        Prompter().Warning(CurrentResources().String(kTooManyChipsString));
        return false;
    }
    m_chips.Chips.push_back(MakeChip(url, title, x, y, colour));
    const int index = m_chips.Count() - 1;
    ReceiveChipFeed(index);
    LinkChip& chip = m_chips.Chips[index];
    LoadChipFavicon(chip, ProgramDir());
    if (chip.bHasIcon) {
        const RgbColor corner = chip.Icon.GetPixel(0, 0);
        chip.Colour = chip.Icon.GetAlpha(0, 0) == 255 ? MakeColorRef(corner.red, corner.green, corner.blue) : kWhite;
    }
    UpdateChipGeometry(chip);
    repaint();
    SaveChips();
    return true;
}

// Loaded chips keep their stored colour even with a favicon, and get their feeds at the
// next receipt.
void QuickLinkPane::LoadChips()
{
    m_chips.Load(Profile());
    for (LinkChip& chip : m_chips.Chips)
        LoadChipFavicon(chip, ProgramDir());
    UpdateAllChipGeometry();
}

bool QuickLinkPane::SaveChips()
{
    return m_chips.Save(Profile());
}

void QuickLinkPane::SetCurrentPage(const std::string& url, const std::string& title)
{
    m_currentUrl = url;
    m_currentTitle = title;
}

void QuickLinkPane::UpdateAllChipGeometry()
{
    for (LinkChip& chip : m_chips.Chips)
        UpdateChipGeometry(chip);
}

// The pane is as wide as the window leaves it: a long feed chip is shown whole, only
// narrower, rather than cut by the window's edge.
void QuickLinkPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (LinkChip& chip : m_chips.Chips)
        FitFeedChipToPane(chip, width());
}

void QuickLinkPane::SetTickerTimer(int period, int step)
{
    m_timers->KillTimer(kTimerTicker);
    m_tickerPeriod = period;
    m_tickerStep = step;
    m_timers->SetTimer(kTimerTicker, period);
}

// The chips may be moved, deleted or edited while the feed is on its way: the answer
// goes to the chip at the same place only while it still has the same address.
void QuickLinkPane::ReceiveChipFeed(int index)
{
    if (!m_chips.Valid(index) || !m_chips.Chips[index].bFeed)
        return;
    const std::string address = m_chips.Chips[index].Address;
    ReceiveFeedLater(address, this, [this, index, address](bool received, const std::string& raw) {
        if (!m_chips.Valid(index) || m_chips.Chips[index].Address != address || !m_chips.Chips[index].bFeed)
            return;
        LinkChip& chip = m_chips.Chips[index];
        chip.Items.Clear();
        if (received)
            chip.Items.AddReceivedFeed(raw);
        else
            chip.bFeed = false;
        ApplyFeedItems(chip, UiString(kTickerSeparatorString));
        update();
    });
}

void QuickLinkPane::ReceiveFeeds()
{
    for (int i = 0; i < m_chips.Count(); ++i)
        ReceiveChipFeed(i);
    update();
}

void QuickLinkPane::OnTimer(int id)
{
    if (id == kTimerTicker)
        StepTickers();
}

// A chip under the mouse holds still so that its item can be clicked.
void QuickLinkPane::StepTickers()
{
    for (int i = 0; i < m_chips.Count(); ++i) {
        LinkChip& chip = m_chips.Chips[i];
        if (i != m_hoverChip && TickerScrolls(chip))
            StepTicker(chip, m_tickerStep);
    }
    for (const LinkChip& chip : m_chips.Chips) {
        if (chip.bFeed && !chip.TickerText.empty())
            update(ToQRect(chip.Rect));
    }
}

// ---- Mouse -------------------------------------------------------------------------

bool QuickLinkPane::NearRightEdge(int index, QPoint point) const
{
    const LinkChip& chip = m_chips.Chips[index];
    return chip.bFeed && std::abs(point.x() - chip.Rect.right) < kEdgeGrip;
}

bool QuickLinkPane::NearLeftEdge(int index, QPoint point) const
{
    const LinkChip& chip = m_chips.Chips[index];
    return chip.bFeed && std::abs(point.x() - chip.Rect.left) < kEdgeGrip;
}

void QuickLinkPane::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->button()) {
    case Qt::LeftButton:
        OnLButtonDown(control, point);
        break;
    case Qt::RightButton:
        OnRButtonDown(control, point, event->globalPosition().toPoint());
        break;
    case Qt::MiddleButton:
        OnMButtonDown(point);
        break;
    default:
        break;
    }
}

// The second press of a double click comes as a press too; the double click takes it
// back, so the release that follows finds the pane idle and the chip opens once.
void QuickLinkPane::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_mouseMode == kChipPressed)
        m_mouseMode = kChipIdle;
}

void QuickLinkPane::OnLButtonDown(bool control, QPoint point)
{
    m_clickedChip = m_chips.HitTest(point.x(), point.y());
    if (m_clickedChip == -1) {
        if (!control)
            m_chips.DeselectAll();
        m_mouseMode = kChipBand;
        m_bandStart = point;
        m_bandRect = {point.x(), point.y(), point.x(), point.y()};
    } else if (NearRightEdge(m_clickedChip, point)) {
        if (!MayReshapeChips())
            return;
        setCursor(Qt::SizeHorCursor);
        m_mouseMode = kChipResizeRight;
        m_resizeStartX = point.x();
        m_resizeStartWidth = m_chips.Chips[m_clickedChip].Rect.Width();
        m_resizeChip = m_clickedChip;
    } else if (NearLeftEdge(m_clickedChip, point)) {
        if (!MayReshapeChips())
            return;
        setCursor(Qt::SizeHorCursor);
        m_mouseMode = kChipResizeLeft;
        m_resizeChip = m_clickedChip;
    } else {
        m_mouseMode = kChipPressed;
        LinkChip& chip = m_chips.Chips[m_clickedChip];
        if (!chip.bSelected && !control)
            m_chips.DeselectAll();
        chip.bSelected = true;
        m_dragPoint = m_pressPoint = point;
    }
    setFocus();
    m_hoverChip = m_lastHoverChip = -1;
    update();
}

void QuickLinkPane::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    switch (m_mouseMode) {
    case kChipIdle:
        m_hoverChip = m_chips.HitTest(point.x(), point.y());
        if (m_hoverChip != m_lastHoverChip)
            update();
        if (m_hoverChip != -1) {
            const bool edge = NearRightEdge(m_hoverChip, point) || NearLeftEdge(m_hoverChip, point);
            setCursor(edge ? Qt::SizeHorCursor : Qt::ArrowCursor);
        } else {
            unsetCursor();
        }
        m_lastHoverChip = m_hoverChip;
        break;
    case kChipPressed:
        if (ManhattanDistance(m_pressPoint, point) >= kDragDistance && MayReshapeChips()) {
            m_mouseMode = kChipDragging;
            setCursor(Qt::SizeAllCursor);
        }
        break;
    case kChipDragging:
        m_chips.MoveSelected(point.x() - m_dragPoint.x(), point.y() - m_dragPoint.y());
        m_dragPoint = point;
        update();
        break;
    case kChipBand:
        m_bandRect = {std::min(m_bandStart.x(), point.x()), std::min(m_bandStart.y(), point.y()),
                      std::max(m_bandStart.x(), point.x()), std::max(m_bandStart.y(), point.y())};
        update();
        break;
    case kChipResizeRight:
        if (m_chips.Valid(m_resizeChip))
            ResizeChipRight(m_chips.Chips[m_resizeChip], m_resizeStartX, m_resizeStartWidth, point.x());
        update();
        break;
    case kChipResizeLeft:
        if (m_chips.Valid(m_resizeChip))
            ResizeChipLeft(m_chips.Chips[m_resizeChip], point.x());
        update();
        break;
    default:
        break;
    }
}

void QuickLinkPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        m_hoverChip = m_lastHoverChip = -1;
}

// A press that slid off its chip by less than a drag is a click the user took back.
void QuickLinkPane::OnLButtonUp(QPoint point)
{
    switch (m_mouseMode) {
    case kChipPressed: {
        const int hit = m_chips.HitTest(point.x(), point.y());
        if (hit != -1)
            OpenClickedChip(hit, point);
        break;
    }
    case kChipBand:
        m_chips.SelectInBand(m_bandRect);
        break;
    case kChipResizeRight:
    case kChipResizeLeft:
        if (m_chips.Valid(m_resizeChip))
            FitLabelToWidth(m_chips.Chips[m_resizeChip]);
        unsetCursor();
        break;
    default:
        break;
    }
    if (m_mouseMode == kChipDragging)
        unsetCursor();
    EndGesture();
}

// A drag or a resize changes where a chip stands or what its label keeps, so a run
// that cannot keep the chips refuses it as it starts; the gesture ends then, and the
// release that follows opens nothing.
bool QuickLinkPane::MayReshapeChips()
{
    if (MayChangeProgramFolder())
        return true;
    unsetCursor();
    EndGesture();
    return false;
}

void QuickLinkPane::EndGesture()
{
    m_mouseMode = kChipIdle;
    m_clickedChip = -1;
    m_hoverChip = m_lastHoverChip = -1;
    update();
}

// A ticker opens the item under the mouse; several selected chips open together in new
// tabs; one chip follows the tab setting.
void QuickLinkPane::OpenClickedChip(int index, QPoint point)
{
    m_clickedChip = index;
    if (!OpenCallback)
        return;
    std::string link;
    int sum = 0;
    if (TickerLinkAt(m_chips.Chips[index], point.x(), &link, &sum)) {
        Open(link, true, true);
        return;
    }
    if (m_chips.SelectedCount() >= 2) {
        for (const LinkChip& chip : std::vector<LinkChip>(m_chips.Chips)) {
            if (chip.bSelected)
                Open(chip.Address, true, true);
        }
        return;
    }
    Open(m_chips.Chips[index].Address, false, true);
}

bool QuickLinkPane::Open(const std::string& url, bool newTab, bool activate)
{
    return OpenCallback && OpenCallback(url, newTab, activate);
}

void QuickLinkPane::OnRButtonDown(bool control, QPoint point, QPoint globalPoint)
{
    m_clickedChip = m_chips.HitTest(point.x(), point.y());
    int popup = 1;
    if (m_clickedChip != -1) {
        LinkChip& chip = m_chips.Chips[m_clickedChip];
        if (!control && !chip.bSelected)
            m_chips.DeselectAll();
        chip.bSelected = true;
        repaint();
        popup = 0;
    }
    m_contextPoint = point;
    m_hoverChip = m_lastHoverChip = -1;
    ShowChipMenu(popup, globalPoint);
}

void QuickLinkPane::ShowChipMenu(int popup, QPoint globalPoint)
{
    const Menu* menu = CurrentResources().FindMenu(kQuickLinkMenu);
    if (!menu || static_cast<int>(menu->items.size()) <= popup)
        return;
    const auto query = [this](int id) {
        CommandUi ui(id);
        ui.Enable(m_commands.FindHandler(id) != nullptr);
        return ui;
    };
    QMenu shown(this);
    FillCommandMenu(&shown, menu->items[popup].items, query);
    const QAction* chosen = shown.exec(globalPoint);
    if (!chosen || !query(chosen->data().toInt()).IsEnabled())
        return;
    if (const auto* handler = m_commands.FindHandler(chosen->data().toInt()))
        (*handler)();
}

void QuickLinkPane::OnMButtonDown(QPoint point)
{
    const int hit = m_chips.HitTest(point.x(), point.y());
    if (hit == -1 || !OpenCallback)
        return;
    std::string link;
    int sum = 0;
    if (!TickerLinkAt(m_chips.Chips[hit], point.x(), &link, &sum))
        link = m_chips.Chips[hit].Address;
    Open(link, true, false);
}

void QuickLinkPane::wheelEvent(QWheelEvent* event)
{
    setFocus();
    const int delta = event->angleDelta().y();
    if (m_chips.Valid(m_hoverChip) && m_chips.Chips[m_hoverChip].bFeed)
        WheelTicker(m_chips.Chips[m_hoverChip], delta);
    else
        m_chips.Scroll(delta);
    update();
    event->accept();
}

// The mouse left the pane: no chip is under it any more.
void QuickLinkPane::leaveEvent(QEvent*)
{
    if (m_mouseMode != kChipIdle || m_hoverChip == -1)
        return;
    m_hoverChip = m_lastHoverChip = -1;
    unsetCursor();
    update();
}

// ---- Commands ----------------------------------------------------------------------

// The section keeps the removed chips until the next save.
void QuickLinkPane::OnDeleteChip()
{
    m_chips.DeleteSelected();
    update();
}

// A changed address keeps the favicon it had; the chips are saved later.
void QuickLinkPane::OnChipProperties()
{
    if (!m_chips.Valid(m_clickedChip))
        return;
    const int index = m_clickedChip;
    LinkChipDlg dialog(this);
    dialog.Colour = m_chips.Chips[index].Colour;
    dialog.Title = m_chips.Chips[index].Label;
    dialog.Url = m_chips.Chips[index].Address;
    if (dialog.RunModal() != kIdOk || !m_chips.Valid(index))
        return;
    LinkChip& chip = m_chips.Chips[index];
    chip.Colour = dialog.Colour;
    chip.Label = dialog.Title;
    chip.Address = dialog.Url;
    chip.Rect.right = chip.Rect.left + ChipWidth(chip.Label, false);
    chip.bFeed = IsFeedUrl(chip.Address);
    ReceiveFeeds();
    UpdateChipGeometry(m_chips.Chips[index]);
    update();
}

void QuickLinkPane::OnAddCurrentPage()
{
    AddChip(m_currentUrl, m_currentTitle, m_contextPoint.x(), m_contextPoint.y(), kWhite);
}

void QuickLinkPane::OnSelectAll()
{
    m_chips.SelectAll();
    update();
}

void QuickLinkPane::OnChipColour()
{
    uint32_t colour = kColourDialogStart;
    if (!Prompter().PickColor(kColourDialogStart, &colour))
        return;
    for (LinkChip& chip : m_chips.Chips) {
        if (chip.bSelected)
            chip.Colour = colour;
    }
    UpdateAllChipGeometry();
    update();
}

// With more than one chip in the pane every chip opens in a tab of its own.
void QuickLinkPane::OnOpenChip()
{
    const bool newTab = m_chips.Count() != 1;
    for (const LinkChip& chip : std::vector<LinkChip>(m_chips.Chips)) {
        if (chip.bSelected)
            Open(chip.Address, newTab, true);
    }
}

void QuickLinkPane::OnOpenChipInNewTab()
{
    for (const LinkChip& chip : std::vector<LinkChip>(m_chips.Chips)) {
        if (chip.bSelected)
            Open(chip.Address, true, true);
    }
}

void QuickLinkPane::OnArrange()
{
    m_chips.Arrange(width());
    update();
}

// ---- Painting ----------------------------------------------------------------------

void QuickLinkPane::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    DrawPane(painter, event->rect());
}

void QuickLinkPane::DrawPane(QPainter& painter, const QRect& area)
{
    if (m_background.IsValid())
        m_background.Tile(painter, rect());
    else
        painter.fillRect(area, palette().window());
    if (m_mouseMode == kChipBand)
        painter.fillRect(ToQRect(m_bandRect), ToQColor(kBandFill));
    painter.setFont(m_chipFont);
    for (const LinkChip& chip : m_chips.Chips) {
        if (!(chip.bSelected && m_mouseMode == kChipDragging))
            painter.fillRect(ToQRect(chip.Rect).translated(1, 1), ToQColor(kShadow));
    }
    for (int i = 0; i < m_chips.Count(); ++i) {
        if (ToQRect(m_chips.Chips[i].Rect).adjusted(0, 0, 1, 1).intersects(area))
            DrawChip(painter, i);
    }
    if (m_mouseMode == kChipBand) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        const ChipRect& r = m_bandRect;
        const QPoint corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                                  {r.left, r.bottom - 1}, {r.left, r.top}};
        painter.drawPolyline(corners, 5);
    }
}

void QuickLinkPane::DrawChip(QPainter& painter, int index)
{
    const LinkChip& chip = m_chips.Chips[index];
    if (chip.bFeed) {
        PaintTickerChip(painter, index);
        return;
    }
    QRect r = ToQRect(chip.Rect);
    const ColorRef c = chip.Colour;
    ColorRef top = c;
    ColorRef bottom = ScaleColor(c, 0.7);
    if (chip.bSelected && m_mouseMode == kChipDragging) {
        r.translate(1, 1);
        top = ScaleColor(c, 0.9);
        bottom = ScaleColor(c, 0.6);
    } else if (index == m_hoverChip && m_mouseMode == kChipIdle) {
        top = ScaleColor(c, 1.2);
        bottom = ScaleColor(c, 0.8);
    }
    const ColorRef border = chip.bSelected ? kSelectedBorder : index == m_hoverChip ? 0 : HalvedColour(c);
    FillVerticalGradient(painter, r, top, bottom, 1, border);
    int textLeft = r.left() + 2;
    if (chip.bHasIcon) {
        const int side = r.height() - 2;
        chip.Icon.Draw(painter, QRect(r.left() + 1, r.top() + 1, side, side), true);
        textLeft += kChipHeight;
    }
    painter.setPen(ToQColor(chip.TextColour));
    painter.save();
    // The last glyph may reach a pixel past the text margin; only the border is kept clear.
    painter.setClipRect(r.adjusted(1, 1, -1, -1), Qt::IntersectClip);
    DrawCellText(painter, textLeft, r.bottom() + 1 - 2, chip.Label);
    painter.restore();
}

// The text is laid out from 13 pixels left of the chip and shows inside the chip only;
// a double-byte character cut at the left edge of the text shows as a blank.
void QuickLinkPane::PaintTickerChip(QPainter& painter, int index)
{
    const LinkChip& chip = m_chips.Chips[index];
    const QRect visible = ToQRect(chip.Rect);
    const int h = visible.height();
    const bool hovered = index == m_hoverChip;
    painter.save();
    painter.setClipRect(visible, Qt::IntersectClip);
    painter.fillRect(visible, ToQColor(hovered ? ScaleColor(chip.Colour, 1.2) : chip.Colour));
    painter.setPen(ToQColor(chip.TextColour));
    const int origin = visible.left() - kTickerMargin;
    const int textBottom = visible.bottom() + 1 - 2;
    if (!chip.TickerText.empty()) {
        const int d = chip.TickerOffset / kChipCellWidth;
        const int r = chip.TickerOffset - kChipCellWidth * d;
        const std::string shown =
            d < 0 ? std::string(static_cast<size_t>(-d), ' ') + chip.TickerText : ChipTextFromCell(chip.TickerText, d);
        DrawCellText(painter, origin + kChipCellWidth - r, textBottom, shown);
    } else {
        DrawCellText(painter, origin, textBottom, "   " + chip.Label);
    }
    if (chip.bHasIcon) {
        const QRect square(visible.left() + 1, visible.top() + 1, h - 2, h - 2);
        painter.fillRect(square, ToQColor(chip.Colour));
        chip.Icon.Draw(painter, square, true);
    }
    const ColorRef border = chip.bSelected ? kSelectedBorder : hovered ? 0 : HalvedColour(chip.Colour);
    FrameRect(painter, visible, border);
    painter.restore();
}

// Each character at the start of its cells, so that what the user sees lies where the
// chip arithmetic puts it whatever the font's own advances are; a character reference
// is drawn as the letter it holds. Text is never markup.
void QuickLinkPane::DrawCellText(QPainter& painter, int x, int bottom, const std::string& text) const
{
    const int baseline = bottom - painter.fontMetrics().descent();
    for (size_t at = 0; at < text.size();) {
        const ChipCharacter character = ChipCharacterAt(text, at);
        const QString letter = FromCp932(std::string_view(text).substr(at, character.bytes));
        if (character.reference)
            DrawLetterInCells(painter, QPoint(x, baseline), letter, character.cells);
        else if (text[at] != ' ')
            painter.drawText(QPoint(x, baseline), letter);
        x += kChipCellWidth * character.cells;
        at += character.bytes;
    }
}
