// The picture window's list views: the mode switch around the view model, and the
// drawing, hit tests and band selection over one layout pass.
#include "common/math_helpers.h"
#include "common/ui_strings.h"
#include "library/file_scanner.h"
#include "picture_view/group_label.h"
#include "picture_view/picture_wnd.h"
#include "platform/native_path.h"
#include "platform/codepage.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr std::pair<int, int> kViewCommands[] = {
    {kCmdFreeView, kViewFree}, {kCmdFolderView, kViewFolder}, {kCmdNewestView, kViewNewest},
    {kCmdOldestView, kViewOldest}, {kCmdSearchView, kViewSearch}, {kCmdSearchView2, kViewSearch},
};
constexpr int kUiChangingFolder = 62149;
constexpr int kUiFolderChanged = 62150;
constexpr int kUiNothingToImport = 62151;

// The path goes in as text, never as a format of its own, and as the user reads paths.
std::string WithPath(std::string text, const std::string& path)
{
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, ShownPath(path));
    return text;
}

}  // namespace

void PictureWnd::BindViewCommands()
{
    for (const auto& [id, mode] : kViewCommands)
        m_commands.On(id, [this, mode = mode] { ChangeViewMode(mode); });
    for (int id : {kCmdGoToStart, kCmdGoToEnd, kCmdNextPage, kCmdPreviousPage}) {
        m_commands.On(id, [this, id] { RunPageCommand(id); });
        m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(m_db.Count() > 0); });
    }
    BindToggleCommands();
    BindZoomCommands();
}

void PictureWnd::RunPageCommand(int command)
{
    WaitCursor wait;
    m_view.RunPageCommand(command);
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
    update();
}

// The colour-similar view is entered with the list held back, so the order by the
// new similarity keys is the first thing drawn. With the browser alone the picture
// window is hidden together with the bar buttons that lead back; choosing a view
// brings the pictures back beside the browser.
void PictureWnd::ChangeViewMode(int mode)
{
    if (m_webWindow && m_webWindow->PaneMode() == 2)
        m_webWindow->SetPaneMode(1);
    UpdateBarStates();
    if (mode == kViewColorSimilar) {
        ComputeSimilarityToSelection();
        m_settings.PicStartIndex = 0;
        m_view.bSuppressDrawing = true;
        SetViewMode(mode);
        repaint();
        m_view.bSuppressDrawing = false;
        update();
    } else {
        SetViewMode(mode);
    }
    UpdateBarStates();
    setFocus();
}

void PictureWnd::SetViewMode(int mode)
{
    WaitCursor wait;
    RepaintNowIfVideoSync();
    if (!m_view.SwitchMode(mode))
        return;
    RelayoutPanes();
    RepaintNowIfVideoSync();
}

void PictureWnd::RepaintNowIfVideoSync()
{
    if (m_settings.m_CHECK_CONFIG_VIDEOSYNC)
        repaint();
}

void PictureWnd::RelayoutPanes()
{
    m_anchorSet = false;
    ApplyPaneMargins();
    m_freeCamera.Update();
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
    UpdateScrollBar();
    SetViewTitle(std::string());
    if (m_ready)
        UpdateBarStates();
    SyncZoomSlider();
    EnableSearchBarSort(ViewMode());
    // A switch made with the list held back is painted by its caller once the list
    // is ready: painting it now would show the bare background for a moment.
    if (m_view.bSuppressDrawing)
        update();
    else
        repaint();
}

void PictureWnd::SetZoomFromSlider(int position)
{
    m_freeCamera.zoom = Lerp(0.9, 10.0, position / 100.0);
    m_compactList = position == 0;
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
    UpdateScrollBar();
    update();
}

bool PictureWnd::ShowFolderInDirectoryView(const std::string& path)
{
    WaitCursor wait;
    if (ViewMode() != kViewFolder) {
        m_view.bSuppressDrawing = true;
        SetViewMode(kViewFolder);
        m_view.bSuppressDrawing = false;
    }
    return m_view.ShowFolderInDirectoryView(path);
}

// Every folder here lies on a disk the program may import from: the removable and
// optical drives that the import refuses elsewhere have no drive type to tell them
// apart by on this platform. A library that cannot be written shows the folder as it
// holds it: opening a folder is no change the user asked for.
bool PictureWnd::OpenFolderView(const std::string& path)
{
    WaitCursor wait;
    SetStatusText(WithPath(UiString(kUiChangingFolder), path));
    ShowFolderInDirectoryView(path);
    std::vector<std::string> files;
    if (m_db.IsReadOnly() || !ListFolderPictures(path, m_settings.OtherExtensions, &files)) {
        update();
        return false;
    }
    if (files.empty()) {
        SetStatusText(UiString(kUiNothingToImport));
        update();
        return false;
    }
    ImportFileList(files, false);
    m_view.PrepareDirectoryView(false);
    ShowFolderInDirectoryView(path);
    SetStatusText(WithPath(UiString(kUiFolderChanged), path));
    update();
    return true;
}

void PictureWnd::ComputeSimilarityToSelection()
{
    WaitCursor wait;
    m_view.ComputeSimilarityToSelection(HistogramProgress());
}

std::string PictureWnd::GroupLabel(const PictureRecord& record) const
{
    return FormatGroupLabel(record, m_settings.ViewDivideMode, m_englishUi);
}

bool PictureWnd::GroupSpan(const PictureRecord& record, TimeGroupSpan& span) const
{
    return TimeGroupSpanOf(record.entry.time, m_settings.ViewDivideMode, span);
}

void PictureWnd::ShowStatus(const std::string& text)
{
    SetStatusText(text);
}

int PictureWnd::ItemAreaWidth() const
{
    return m_freeCamera.clientWidth - m_freeCamera.marginLeft;
}

// The list and the folder pane start below the button bar, so that no row hides under it.
// The frame takes the bar into its top band once it shows its tool bars; only while
// the bar is still the window's own child does it cover the item area's top.
int PictureWnd::ClientTop() const
{
    const bool ownBar = m_barHost && m_barHost->parentWidget() == this && m_barHost->isVisibleTo(this);
    return ownBar ? m_barHost->geometry().bottom() + 1 : 0;
}

// One walk serves the painting and the hit tests alike. A sort here moves records
// under the indices of the current and hot items, so those are forgotten; the
// selection is carried across by the view model.
ListLayout PictureWnd::LayOutItems(bool drawing)
{
    if (!drawing)
        m_hitRects.clear();
    m_drawnItems.clear();
    if (m_busy || m_db.Count() == 0)
        return {};
    if (m_view.RefreshOrderForDrawing()) {
        m_currentItem = -1;
        m_hotItem = -1;
    }
    if (m_settings.PicStartIndex == -1 || m_view.bSuppressDrawing)
        return {};
    const ListGeometry geometry =
        ComputeListGeometry(m_freeCamera.zoom, ItemAreaWidth(), m_compactList, m_settings.m_DETAIL_REPORT != 0);
    m_view.Columns = geometry.columns;
    if (m_view.IsGroupedView() && geometry.style == ListStyle::kGrid) {
        m_view.AlignStartToRow();
        m_settings.PicStartIndex = std::min(m_settings.PicStartIndex, m_db.Count() - 1);
    }
    const QFontMetrics metrics(m_fontNormal);
    const TextWidth titleWidth = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(FromCp932(text));
    };
    const int listHeight = m_freeCamera.clientHeight - ClientTop();
    ListLayout layout = LayOutList(geometry, m_settings.PicStartIndex, m_db.Count(), listHeight, [&](int index) {
        return m_view.LayoutEntry(index, geometry.style, drawing, titleWidth);
    });
    m_view.DrawnCount = layout.drawnCount;
    for (const CellPlacement& cell : layout.cells)
        m_drawnItems.push_back(cell.index);
    if (!drawing)
        m_hitRects = layout.hits;
    return layout;
}

// The item area is drawn whole into one picture and copied beside the folder pane.
void PictureWnd::PaintItems(QPainter& target)
{
    if (ViewMode() == kViewFree) {
        PaintFreeView(target);
        return;
    }
    const int width = ItemAreaWidth();
    const int top = ClientTop();
    const int height = m_freeCamera.clientHeight - top;
    if (width <= 0 || height <= 0)
        return;
    QImage buffer(width, height, QImage::Format_RGB32);
    QPainter painter(&buffer);
    PaintListBackground(painter, ItemRect{0, 0, width, height}, m_whiteBackground);
    const ListLayout layout = LayOutItems(true);
    ListPaintState state;
    state.selection = &m_selection;
    state.hotItem = m_hotItem;
    state.whiteBackground = m_whiteBackground;
    state.showBand = m_mouseMode == 3;
    const int paneWidth = m_freeCamera.marginLeft;
    state.band =
        BandCorners{m_bandRect.x1 - paneWidth, m_bandRect.y1 - top, m_bandRect.x2 - paneWidth, m_bandRect.y2 - top};
    state.fontNormal = m_fontNormal;
    state.fontBig = m_fontBig;
    state.noteBack = ColorRef(m_settings.m_RGB_FUSEN_BKCOL);
    state.noteText = ColorRef(m_settings.m_RGB_FUSEN_FRCOL);
    PaintListLayout(painter, layout, m_db, state);
    painter.end();
    target.drawImage(paneWidth, top, buffer);
}

int PictureWnd::HitTestItem(int x, int y)
{
    if (ViewMode() == kViewFree)
        return HitTestFreeView(x, y);
    const ListLayout layout = LayOutItems(false);
    return HitTestLayout(layout, x - m_freeCamera.marginLeft, y - ClientTop());
}

void PictureWnd::CollectBandItems(std::vector<int>& out, int centerX, int centerY, int width, int height)
{
    out.clear();
    out.reserve(256);
    if (width <= 1 || height <= 1)
        return;
    if (ViewMode() == kViewFree)
        CollectFreeItemsInRect(out, centerX, centerY, width, height);
    else
        CollectItemsInRect(out, centerX, centerY, width, height);
}

void PictureWnd::CollectItemsInRect(std::vector<int>& out, int centerX, int centerY, int width, int height)
{
    const ItemRect band = BandAroundCenter(centerX - m_freeCamera.marginLeft, centerY - ClientTop(), width, height);
    const ListLayout layout = LayOutItems(false);
    CollectLayoutItemsInRect(layout, band, out);
}
