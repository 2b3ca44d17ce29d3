/*
 * Lists visited pages with their thumbnails beside a histogram and a time line, and keeps the URL
 * of the clicked row for the caller. Run shows the window first and loads afterwards; the load
 * pumps messages, so m_loading makes the mouse, scroll and close handlers leave the list alone
 * meanwhile. Loading and searching reset m_first, m_hover and m_pressed, which are indexes into
 * the page list. DrawList and HitTest walk that list from m_first, pass over pages of score 0 and
 * place rows by the same arithmetic. DrawTimeline measures everything back from the list's opening
 * time.
 */
#include "browser_tools/visited_pages_dlg.h"

#include "common/ui_strings.h"
#include "common/window_helpers.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kLoadingString = 63460;
constexpr int kLoadingProgressString = 63461;
constexpr int kSortingString = 63462;
constexpr int kDeletingString = 63463;
constexpr int kScoreString = 62049;

constexpr int kThumbnailLeft = 10;
constexpr int kThumbnailRight = 58;
constexpr int kTextLeft = 63;
// One day at a pixel row per quarter hour: 24 * 4 = 96. The hour ticks in DrawTimeline stand 4
// rows apart for the same reason.
constexpr int kBandHeight = 96;
constexpr int kTimelineWidth = 35;
constexpr int kHistogramRight = 36;  // bars end this far from the right edge

const QColor kListBackground(200, 200, 220);
const QColor kHoveredRow(220, 220, 255);
const QColor kPressedUnderMouse(255, 255, 255);
const QColor kPressedElsewhere(220, 220, 220);
const QColor kTodayBand(225, 225, 225);
const QColor kOtherBand(250, 250, 250);
const QColor kHistogramBar(50, 255, 128);
const QColor kMarkerTimeline(255, 128, 128);
const QColor kMarkerHistogram(128, 0, 0);
const QColor kMinorTick(128, 128, 128);
const QColor kThirdHourTick(64, 64, 64);

QFont ListFont(int weight, bool english)
{
    QFont font(english ? QStringLiteral("Tahoma") : QStringLiteral("MS UI Gothic"));
    // NarrowedDayFont counts down from pixelSize(), which Qt gives only for a font sized in
    // pixels.
    font.setPixelSize(12);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Hour ticks of the time line by the hour of the day: the day line across, the
// quarter days longer, every third hour darker.
std::pair<int, QColor> HourTick(int hour)
{
    switch (hour) {
    case 0: return {kTimelineWidth, Qt::black};
    case 6:
    case 18: return {11, Qt::black};
    case 12: return {17, Qt::black};
    default: return hour % 3 == 0 ? std::pair{7, kThirdHourTick} : std::pair{5, kMinorTick};
    }
}

// A day's label stands at the bottom of its band, right of the ticks of that day's
// last hours and a pixel off the scroll bar.
constexpr int kDayLabelRightGap = 1;

// Takes the longest tick among the last four and leaves one pixel free: the ticks are 5, 7, 5 and
// 5 long, so the margin is 8 and DayLabelRoom gives 35 - 8 - 1 = 26 pixels.
int DayLabelLeftMargin()
{
    int ticks = 0;
    for (int hour = 20; hour < 24; ++hour)
        ticks = std::max(ticks, HourTick(hour).first);
    return ticks + 1;
}

int DayLabelRoom()
{
    return kTimelineWidth - DayLabelLeftMargin() - kDayLabelRightGap;
}

QString DayText(const std::tm& day)
{
    char label[64];
    // tm_wday counts from 0 for Sunday, while the day names are read from index 1.
    std::snprintf(label, sizeof label, "%02d%s", day.tm_mday, WeekdayNames[day.tm_wday + 1].c_str());
    return FromCp932(label);
}

// The width a label drawn flush right takes: its advance, and its ink where that
// reaches past the advance on either side.
qreal DayLabelWidth(const QFontMetricsF& metrics, const QString& label)
{
    // With an advance of 20 and ink from -1 to 21 the label takes 21 + 1 = 22 pixels.
    const QRectF ink = metrics.boundingRect(label);
    return std::max(metrics.horizontalAdvance(label), ink.right()) - std::min(0.0, ink.left());
}

// The column was laid out for a condensed face 5 pixels wide; the fonts standing in for
// it are wider. The list font is narrowed, and made smaller past a point, until the
// widest label of any day of the month fits, measured as it is drawn on the device.
QFont NarrowedDayFont(const QFont& listFont, const QPaintDevice* device, int columnWidth)
{
    // All 31 * 7 = 217 pairs of day and weekday are measured, so the font does not depend on the
    // day the window is opened.
    std::vector<QString> labels;
    std::tm day{};
    for (day.tm_mday = 1; day.tm_mday <= 31; ++day.tm_mday)
        for (day.tm_wday = 0; day.tm_wday < 7; ++day.tm_wday)
            labels.push_back(DayText(day));
    auto fits = [&](const QFont& font) {
        const QFontMetricsF metrics(font, device);
        return std::all_of(labels.begin(), labels.end(),
                           [&](const QString& label) { return DayLabelWidth(metrics, label) <= columnWidth; });
    };
    // The width goes down first, in steps of 5 to 60 percent, and only then the size, from 11 to 6
    // pixels with the narrowing kept. If even that is too wide, the smallest font is returned all
    // the same.
    QFont font = listFont;
    for (int stretch = 100; stretch >= 60 && !fits(font); stretch -= 5)
        font.setStretch(stretch);
    for (int pixels = font.pixelSize() - 1; pixels >= 6 && !fits(font); --pixels)
        font.setPixelSize(pixels);
    return font;
}

std::tm LocalTime(int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

int64_t NextLocalMidnight(int64_t seconds)
{
    // mktime carries an overflowing day into the next month, so the 31st of January becomes day 32
    // and then the 1st of February. tm_isdst of -1 lets it work out summer time for the new day;
    // keeping the old flag could put midnight an hour off when the clocks change in between.
    std::tm local = LocalTime(seconds);
    local.tm_mday += 1;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

VisitedPagesDlg::VisitedPagesDlg(const std::string& programDir, const QRect& windowRect,
                                 const std::string& initialQuery, QWidget* parent, bool englishUi)
    : TemplateDialog(DialogTemplateOf(kVisitedPagesDialog), parent), m_list(programDir, std::time(nullptr)),
      m_windowRect(windowRect), m_initialQuery(initialQuery), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // The window has a sizing border and a maximize box: the template gives only its start.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Without tracking, Qt sends move events only while a button is held, and the row under the
    // mouse would not light up.
    setMouseTracking(true);
    m_normalFont = ListFont(QFont::Normal, englishUi);
    m_boldFont = ListFont(QFont::Bold, englishUi);
    // Needs m_normalFont to be set, since the day font is narrowed from it.
    m_dayFont = NarrowedDayFont(m_normalFont, this, DayLabelRoom());
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &VisitedPagesDlg::OnScroll);
    // QLabel would otherwise guess from the content whether a text is rich text.
    if (auto* status = qobject_cast<QLabel*>(Control(kVisitedStatusText)))
        status->setTextFormat(Qt::PlainText);
}

int VisitedPagesDlg::Run()
{
    // Set before OnInitDialog, which already shows the window and handles messages during the
    // load; Qt applies a new modality only when a window is shown.
    setWindowModality(Qt::ApplicationModal);
    OnInitDialog();
    return RunModal();
}

void VisitedPagesDlg::OnInitDialog()
{
    // The list starts 5 pixels under the band. QRect's bottom() is the last row inside, hence the
    // extra 1: a band in rows 0 to 29 puts m_listTop at 35.
    if (QWidget* band = Control(kVisitedTopBand))
        m_listTop = band->geometry().bottom() + 1 + 5;
    // A window kept narrower than its long caption grows to show it whole.
    QRect place = m_windowRect;
    place.setWidth(std::max(place.width(), WidthForWholeCaption(this)));
    PlaceOnScreen(this, place);
    // The window must be visible before LoadPages, which draws its progress into it.
    show();
    if (m_initialQuery.empty()) {
        LoadPages();
    } else {
        const VisitedQuery query = ParseVisitedQuery(m_initialQuery);
        if (auto* edit = qobject_cast<QLineEdit*>(Control(kVisitedQueryEdit)))
            edit->setText(FromCp932(query.text));
        m_words = query.words;
        // The search scores the pages in the list, so they have to be loaded first.
        LoadPages();
        Search();
    }
    update();
}

// Esc or a left click stops the load; the pages read so far stay listed, but none is
// pruned, since a partial list cannot tell which pages are the oldest.
bool VisitedPagesDlg::LoadPages()
{
    WaitCursor wait;
    // The row indexes belong to the old list and would point at other pages, or past the end, in
    // the new one.
    m_hover = m_pressed = -1;
    m_first = 0;
    ShowLoadingControls(true);
    SetStatus(CurrentResources().String(kLoadingString));
    repaint();
    // LoadStep handles messages in the middle of the load. From here until the flag falls, the
    // handlers must not read the half-filled list or close the dialog.
    m_loading = true;
    bool complete = false;
    {
        BusyState busy;
        complete = m_list.Load([this](int index, int count) { return LoadStep(index, count); });
    }
    m_loading = false;
    ShowLoadingControls(false);
    SetStatus(CurrentResources().String(kSortingString));
    SetScrollRange(int(m_list.Pages().size()) - 1);
    if (complete && m_list.Pages().size() >= VisitedPageList::kKeptPages) {
        SetStatus(CurrentResources().String(kDeletingString));
        m_list.PruneOldest();
    }
    if (QWidget* status = Control(kVisitedStatusText))
        status->hide();
    return true;
}

bool VisitedPagesDlg::LoadStep(int index, int count)
{
    if (AbortRequested())
        return false;
    // The first 31 pages report one by one, later ones every tenth, and past the start the whole
    // window is repainted only every hundredth. Page 40 of 200 thus updates the text and the bar
    // to 20 percent, but repaints no more than the label.
    if (index < 31 || index % 10 == 0) {
        const double percent = index * 100.0 / count;
        char text[160];
        std::snprintf(text, sizeof text, CurrentResources().String(kLoadingProgressString).c_str(), index, count,
                      percent);
        SetStatus(text);
        if (auto* progress = qobject_cast<QProgressBar*>(Control(kVisitedProgress)))
            progress->setValue(int(percent));
        if (index < 31 || index % 100 == 0)
            repaint();
        // Queued events get through here, among them the left click that calls RequestAbort; the
        // next step then sees the request and returns false.
        PumpMessages();
    }
    return true;
}

void VisitedPagesDlg::Search()
{
    WaitCursor wait;
    m_hover = m_pressed = -1;
    m_first = 0;
    // Pages that do not match are left in the list with score 0, and drawing and hit testing pass
    // over them.
    m_matchCount = m_list.Search(m_words);
    SetScrollRange(m_matchCount);
}

// An empty query lists every page again, read afresh from the cache.
void VisitedPagesDlg::OnFullTextSearch()
{
    const auto* edit = qobject_cast<QLineEdit*>(Control(kVisitedQueryEdit));
    const VisitedQuery query = ParseVisitedQuery(edit ? ToCp932(edit->text()) : std::string());
    m_words = query.words;
    // The parsed text is compared with a single blank; anything else is searched for. A missing
    // edit field is parsed as an empty query.
    if (query.text != " ")
        Search();
    else
        LoadPages();
    update();
}

void VisitedPagesDlg::OnButton(int id)
{
    // Close ends with the OK result but leaves m_chosenUrl empty, so the caller must go by the URL
    // to tell whether a page was chosen.
    if (id == kVisitedSearchButton)
        OnFullTextSearch();
    else if (id == kVisitedCloseButton)
        EndDialog(kIdOk);
    else
        TemplateDialog::OnButton(id);
}

void VisitedPagesDlg::ShowLoadingControls(bool loading)
{
    if (QWidget* progress = Control(kVisitedProgress)) {
        if (auto* bar = qobject_cast<QProgressBar*>(progress))
            bar->setValue(0);
        progress->setVisible(loading);
    }
    // Hiding these during the load also keeps a click handled by PumpMessages from starting a
    // second load or closing the window.
    for (int id : {kVisitedQueryEdit, kVisitedSearchButton, kVisitedCloseButton}) {
        if (QWidget* control = Control(id))
            control->setVisible(!loading);
    }
}

void VisitedPagesDlg::SetStatus(const std::string& text)
{
    if (auto* status = qobject_cast<QLabel*>(Control(kVisitedStatusText))) {
        status->setText(FromCp932(text));
        status->show();
        // The steps that follow hold the event loop; the text must show before them.
        status->repaint();
    }
}

void VisitedPagesDlg::SetScrollRange(int last)
{
    // Both calls can change the value and so reach OnScroll. If the bar stood at 40 and the new
    // range ends at 10, OnScroll would write 10 into m_first before the wanted position is set.
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, std::max(0, last));
    m_scrollBar->setValue(m_first);
}

void VisitedPagesDlg::OnScroll(int position)
{
    // The empty list has to leave here: the clamp below would get an upper bound of -1, under its
    // lower bound, which std::clamp does not allow.
    if (m_loading || m_list.Pages().empty())
        return;
    m_hover = -1;
    m_first = std::clamp(position, 0, int(m_list.Pages().size()) - 1);
    update();
}

int VisitedPagesDlg::ClientRight() const { return width() - m_scrollBar->sizeHint().width(); }

// Returns an index into Pages(), not a row number, or -1 for the gaps between columns and rows.
// The row positions must match those in DrawList, or a click would open a page other than the one
// drawn there.
int VisitedPagesDlg::HitTest(const QPoint& point) const
{
    const int right = ClientRight();
    const bool inColumns = (point.x() >= kThumbnailLeft && point.x() < kThumbnailRight) ||
                           (point.x() >= kTextLeft && point.x() < right - kColumnsWidth);
    if (!inColumns)
        return -1;
    const std::vector<VisitedPage>& pages = m_list.Pages();
    int row = 0;
    for (int i = m_first; i < int(pages.size()); ++i) {
        if (pages[size_t(i)].score == 0)
            continue;
        // row counts only the pages shown: with scores 5, 0 and 2 from m_first on, the third page
        // stands in the second row.
        const int top = m_listTop + 5 + kRowStep * row++;
        if (top > height())
            break;
        if (point.y() >= top && point.y() < top + kRowHeight)
            return i;
    }
    return -1;
}

void VisitedPagesDlg::mousePressEvent(QMouseEvent* event)
{
    if (m_loading) {
        if (event->button() == Qt::LeftButton)
            RequestAbort();
        return;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        m_pressed = HitTest(event->position().toPoint());
        update();
    }
}

void VisitedPagesDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_loading)
        return;
    const int hit = HitTest(event->position().toPoint());
    // The press is forgotten whatever happens next. A page is chosen only when the button goes
    // down and up on the same row, so dragging off it cancels the click.
    const int pressed = std::exchange(m_pressed, -1);
    update();
    const bool onPressedRow = hit != -1 && hit == pressed;
    if ((event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) && onPressedRow) {
        m_chosenUrl = m_list.Pages()[size_t(hit)].URL;
        EndDialog(kIdOk);
    } else if (event->button() == Qt::MiddleButton && hit == -1) {
        // A middle button released off every row closes the window without a page.
        m_chosenUrl.clear();
        EndDialog(kIdCancel);
    }
}

void VisitedPagesDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_loading)
        return;
    const int hit = HitTest(event->position().toPoint());
    // Repaints only when the mouse reaches another row, not at every move.
    if (hit != m_hover) {
        m_hover = hit;
        update();
    }
}

void VisitedPagesDlg::wheelEvent(QWheelEvent* event)
{
    if (m_loading)
        return;
    // Never below 0, so the clamp keeps valid bounds for an empty list too.
    const int last = std::max(0, int(m_list.Pages().size()) - 1);
    // Qt reports 120 for one notch of an ordinary wheel, positive when turned away from the user:
    // a notch up takes m_first from 7 to 6.
    m_first = std::clamp(m_first - event->angleDelta().y() / 120, 0, last);
    m_hover = HitTest(event->position().toPoint());
    update();
    // OnScroll would clear the hovered row just found for the new position.
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setValue(m_first);
}

void VisitedPagesDlg::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, m_listTop, barWidth, std::max(0, height() - m_listTop));
    update();
}

void VisitedPagesDlg::closeEvent(QCloseEvent* event)
{
    // The load is still running further up the call stack and uses this dialog, so closing is
    // refused; done holds back in the same way.
    if (m_loading)
        event->ignore();
    else
        TemplateDialog::closeEvent(event);
}

void VisitedPagesDlg::done(int result)
{
    if (m_loading)
        return;
    // The caller reads this rectangle after Run and keeps it as the place for the next opening.
    m_windowRect = geometry();
    TemplateDialog::done(result);
}

void VisitedPagesDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawList(painter);
}

void VisitedPagesDlg::DrawList(QPainter& painter)
{
    const int right = ClientRight();
    const int bottom = height();
    painter.fillRect(QRect(0, m_listTop, right - kColumnsWidth, bottom - m_listTop), kListBackground);
    painter.fillRect(QRect(right - kColumnsWidth, m_listTop, kColumnsWidth - kTimelineWidth, bottom - m_listTop),
                     Qt::black);
    // Covers the columns from m_listTop down, so the black line along the top is drawn after it.
    DrawTimeline(painter);
    painter.fillRect(QRect(0, m_listTop, right, 1), Qt::black);
    const std::vector<VisitedPage>& pages = m_list.Pages();
    int row = 0;
    for (int i = m_first; i < int(pages.size()); ++i) {
        if (pages[size_t(i)].score == 0)
            continue;
        const int top = m_listTop + 5 + kRowStep * row++;
        DrawRow(painter, pages[size_t(i)], i, top);
        // Tested after drawing, so a row cut off by the lower edge still appears.
        if (top + kRowHeight + 5 > bottom)
            break;
    }
}

void VisitedPagesDlg::DrawRow(QPainter& painter, const VisitedPage& page, int index, int top)
{
    const int right = ClientRight();
    const QRect row(0, top, right - kColumnsWidth, kRowHeight);
    // A pressed row turns grey when the mouse leaves it, which shows that letting go there chooses
    // nothing. While a row is pressed, no other row lights up.
    if (index == m_pressed && m_hover != m_pressed)
        painter.fillRect(row, kPressedElsewhere);
    else if (index == m_pressed)
        painter.fillRect(row, kPressedUnderMouse);
    else if (index == m_hover && m_pressed == -1)
        painter.fillRect(row, kHoveredRow);
    const QRect thumbnail(kThumbnailLeft, top, kThumbnailRight - kThumbnailLeft, kRowHeight);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!page.thumbnail.isNull())
        painter.drawImage(thumbnail, page.thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle on the right and
    // at the bottom, so the rectangle is made smaller to stay on the picture.
    painter.drawRect(thumbnail.adjusted(0, 0, -1, -1));
    if (page.hasFavicon)
        painter.drawImage(QRect(61, top, 16, 16), page.favicon);
    const int textWidth = std::max(0, right - 85 - 80);
    painter.setFont(m_boldFont);
    painter.drawText(QRect(80, top, textWidth, 13), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     FromCp932(page.title));
    // A hit has three lines under its title; they share the row's height, so the last
    // of them, the date, never runs under the next row.
    painter.setFont(m_normalFont);
    const QStringList lines = FromCp932(page.URL + "\n" + InfoText(page)).split(u'\n');
    const int step = std::min(painter.fontMetrics().lineSpacing(), (kRowHeight - 13) / int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(80, top + 13 + int(i) * step, textWidth, painter.fontMetrics().height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
}

std::string VisitedPagesDlg::InfoText(const VisitedPage& page) const
{
    // A page without a visit time gets no second line, nor its score and snippet if it is a hit.
    if (page.visitTime == 0)
        return {};
    const std::tm local = LocalTime(page.visitTime);
    char date[64];
    std::snprintf(date, sizeof date, "%d.%d.%d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The line break matters: DrawRow splits there to put the date on its own line. Any score not
    // above 0 gives the date alone.
    if (page.score > 0)
        return UiString(kScoreString) + std::to_string(page.score) + " " + page.snippet + "\n" + date;
    return date;
}

QRect VisitedPagesDlg::DayLabelCell(int band) const
{
    return QRect(ClientRight() - kTimelineWidth + DayLabelLeftMargin(), m_listTop + band * kBandHeight, DayLabelRoom(),
                 kBandHeight);
}

QString VisitedPagesDlg::DayLabel(int band) const
{
    // Each band goes back 24 hours from the opening time: for a window opened on a Tuesday at
    // 15:10, band 1 is Monday at 15:10 and gets Monday's label.
    return DayText(LocalTime(m_list.OpeningTime() - int64_t(band) * 86400));
}

// One pixel row per quarter hour, the coming midnight at the top, so each band of 96
// rows is one calendar day, today first.
void VisitedPagesDlg::DrawTimeline(QPainter& painter)
{
    const int right = ClientRight();
    const int bottom = height();
    const int left = right - kTimelineWidth;
    const int64_t opened = m_list.OpeningTime();
    // g is the number of whole slots from the opening to the coming midnight, and so the rows left
    // empty above the newest visit. Opened at 22:40, 80 minutes remain, which makes g 5 at a
    // quarter hour a slot.
    const int g = int((NextLocalMidnight(opened) - opened) / VisitedPageList::kSlotSeconds);
    painter.setFont(m_dayFont);
    for (int band = 0; m_listTop + band * kBandHeight < bottom; ++band) {
        const QRect area(left, m_listTop + band * kBandHeight, kTimelineWidth, kBandHeight);
        painter.fillRect(area, band % 2 == 0 ? kTodayBand : kOtherBand);
        painter.setPen(Qt::black);
        painter.drawText(DayLabelCell(band), Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, DayLabel(band));
    }
    // hour counts back from midnight here, so 6 stands for 18:00 and 18 for 06:00. The tick
    // lengths are the same in both directions, so HourTick serves either way.
    for (int y = m_listTop, hour = 0; y < bottom; y += 4, hour = (hour + 1) % 24) {
        const auto [length, colour] = HourTick(hour);
        painter.fillRect(QRect(left, y, length, 1), colour);
    }
    const std::vector<VisitedPage>& pages = m_list.Pages();
    // With no row under the mouse the marker follows the first page of the list, and so moves as
    // the list is scrolled.
    const int marked = m_hover != -1 ? m_hover : m_first;
    if (marked >= 0 && marked < int(pages.size()) && pages[size_t(marked)].visitTime > 0) {
        const int64_t slot = (opened - pages[size_t(marked)].visitTime) / VisitedPageList::kSlotSeconds;
        const int y = m_listTop + g + int(slot);
        if (slot >= 0 && slot <= VisitedPageList::kSlots && y < bottom) {
            // The marker covers rows y - 1 to y + 3. Its middle, y + 1, is the row of the same
            // slot's histogram bar, which is drawn later and stays visible on top.
            painter.fillRect(QRect(left, y - 1, kTimelineWidth, 5), kMarkerTimeline);
            painter.fillRect(QRect(right - kColumnsWidth, y - 1, kColumnsWidth - kTimelineWidth, 5),
                             kMarkerHistogram);
        }
    }
    const auto& histogram = m_list.Histogram();
    for (int slot = 0; slot < VisitedPageList::kSlots; ++slot) {
        const int y = m_listTop + g + slot + 1;
        if (y >= bottom)
            break;
        // A bar is one pixel long per count and grows to the left from a fixed end: a count of 12
        // fills from right - 48 to right - 37, a pixel short of the time line.
        if (const int count = histogram[size_t(slot)]; count > 0)
            painter.fillRect(QRect(right - kHistogramRight - count, y, count, 1), kHistogramBar);
    }
}
