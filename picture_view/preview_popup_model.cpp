#include "picture_view/preview_popup_model.h"

#include "common/window_placement.h"
#include "platform/native_path.h"

#include <QFileInfo>


// Screens left of or above the primary one have negative coordinates, so every sum
// here is signed; the work area's right and bottom edges are exclusive.
QRect PlacePreview(const QPoint& cursor, const QPoint& offset, QSize size, const QRect& workArea)
{
    if (size.width() > workArea.width() || size.height() > workArea.height())
        size = size.scaled(workArea.size(), Qt::KeepAspectRatio);
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    int y = cursor.y() + offset.y();
    if (y + size.height() > bottom)
        y = bottom - size.height();
    int x = cursor.x() + offset.x();
    if (x + size.width() > right)
        x = cursor.x() - offset.x() - size.width();
    return FitIntoArea(QRect(QPoint(x, y), size), workArea);
}

bool PreviewPopupModel::ShowImage(const std::string& source, const LorixImage& image, const std::string& key,
                                  int offsetX, int offsetY)
{
    if (key == m_keyLeft)
        return false;
    m_offset = {offsetX, offsetY};
    if (source != m_source) {
        m_image = image;
        Arm(source, key, false);
    }
    return true;
}

bool PreviewPopupModel::ShowFile(const std::string& path, const std::string& key, int offsetX, int offsetY)
{
    if (key == m_keyLeft)
        return false;
    m_offset = {offsetX, offsetY};
    if (path == m_source)
        return true;
    if (!QFileInfo::exists(NativePath(path))) {
        m_source.clear();
        Hide();
        return false;
    }
    Arm(path, key, true);
    return true;
}

void PreviewPopupModel::Arm(const std::string& source, const std::string& key, bool fromFile)
{
    m_source = source;
    m_caption = key;
    m_state = kPending;
    m_host.KillTimer();
    m_host.StartTimer(kDelayMs);
    m_fromFile = fromFile;
}

void PreviewPopupModel::Hide()
{
    m_host.KillTimer();
    if (m_state == kHidden)
        return;
    m_state = kHidden;
    m_host.HideWindow();
    m_source.clear();
}

// The user opened the thing under the pointer: its preview goes and stays away until
// another thing is left.
void PreviewPopupModel::HideIfShowing(const std::string& key)
{
    m_keyLeft = key;
    if (key == m_caption)
        Hide();
}

void PreviewPopupModel::OnTimer()
{
    m_host.KillTimer();
    if (!m_fromFile) {
        ShowAtCursor();
        return;
    }
    // A file that does not load is tried again at its next request.
    if (m_source.empty() || !m_image.Load(NativePath(m_source))) {
        m_source.clear();
        Hide();
        return;
    }
    ShowAtCursor();
}

void PreviewPopupModel::ShowAtCursor()
{
    if (!m_image.IsValid()) {
        Hide();
        return;
    }
    const QPoint cursor = m_host.CursorPos();
    const QSize size(m_image.Width(), m_image.Height());
    m_host.ShowWindow(PlacePreview(cursor, m_offset, size, m_host.WorkArea(cursor)), m_caption);
    m_state = kShown;
}
