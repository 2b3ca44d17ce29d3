// The web window's preview popup over the picture window's thumbnails: a ".url" item
// shows the page capture its import saved in "ScreenShots\".
#include "common/hover_preview.h"
#include "library/capture_file.h"
#include "picture_view/picture_wnd.h"

namespace {

HoverPreview* PreviewIfOn(const WebPane* web)
{
    return web && web->HoverPreviewOn() ? web->Preview() : nullptr;
}

}  // namespace

// Mouse tracking brings the moves and the leave event the pointer's exit, so the
// window needs no mouse grab to learn that the pointer left the item.
void PictureWnd::ShowHoverPreview(const QPoint& point)
{
    HoverPreview* preview = PreviewIfOn(m_webWindow);
    if (!preview)
        return;
    const int index = HitTestItem(point.x(), point.y());
    if (index < 0) {
        preview->Hide();
        return;
    }
    std::string path;
    std::string file;
    if (!m_db.GetPath(index, path) || !CaptureFileOf(path, m_screenShotsFolder, &file))
        return;
    std::string title;
    std::string url;
    m_db.GetTitle(index, title);
    m_db.GetUrl(index, url);
    preview->ShowFile(file, title + " - " + url, 48, -32);
}

void PictureWnd::HideHoverPreview()
{
    if (HoverPreview* preview = PreviewIfOn(m_webWindow))
        preview->Hide();
}
