/*
 * Fits a saved window rectangle to the screens present now, and writes the frame's state back into
 * the settings. RestoredPlacement reads the stored edges and show command and hands the rectangle
 * to FitOntoScreens, which picks a screen by overlap and lets FitIntoArea shrink and move it.
 * StorePlacement is the inverse, and the two must agree on how edges are stored: QRect::right()
 * and bottom() name the last pixel, the settings the one after it.
 */
#include "common/window_placement.h"

#include "common/program_settings.h"

#include <algorithm>

namespace {

const QSize kDefaultSize(512, 512);

qint64 OverlapArea(const QRect& a, const QRect& b)
{
    QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
}

}  // namespace

QRect FitIntoArea(QRect rect, const QRect& area)
{
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    // The size is cut first, because std::clamp needs its upper bound not to lie below the lower
    // one. In an area from 0 to 1919, a rectangle 800 wide at 1500 moves to 1919 + 1 - 800 = 1120.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

QMargins MarginsBetween(const QRect& outer, const QRect& inner)
{
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QRect FitOntoScreens(const QRect& rect, const QList<QRect>& availableScreens, const QRect& fallback)
{
    QRect best = fallback;
    qint64 bestOverlap = 0;
    for (const QRect& screen : availableScreens) {
        // Strictly greater, so a tie keeps the earlier screen and no overlap keeps the fallback.
        if (OverlapArea(rect, screen) > bestOverlap) {
            best = screen;
            bestOverlap = OverlapArea(rect, screen);
        }
    }
    return FitIntoArea(rect, best);
}

FramePlacement RestoredPlacement(const ProgramSettings& settings, const QList<QRect>& availableScreens)
{
    FramePlacement placement;
    placement.maximized = settings.m_LW_SHOWCMD == kShowMaximized ||
                          (settings.m_LW_SHOWCMD == kShowMinimized &&
                           (settings.m_LW_FLAGS & kPlacementRestoreToMaximized) != 0);
    // Stored rectangles have exclusive right and bottom edges.
    QRect normal(QPoint(settings.m_LW_PTNORMALPOSITIONLEFT, settings.m_LW_PTNORMALPOSITIONTOP),
                 QPoint(settings.m_LW_PTNORMALPOSITIONRIGHT - 1, settings.m_LW_PTNORMALPOSITIONBOTTOM - 1));
    // Edges stored as all zeros give a width of 0 here; setSize keeps the top left corner.
    if (normal.width() <= 0 || normal.height() <= 0)
        normal.setSize(kDefaultSize);
    if (availableScreens.isEmpty()) {
        placement.normal = normal;
        return placement;
    }
    placement.normal = FitOntoScreens(normal, availableScreens, availableScreens.first());
    return placement;
}

void StorePlacement(ProgramSettings& settings, const QRect& normal, bool minimized, bool maximized)
{
    settings.m_LW_FLAGS = maximized ? kPlacementRestoreToMaximized : 0;
    settings.m_LW_SHOWCMD = minimized ? kShowMinimized : (maximized ? kShowMaximized : kShowNormal);
    // The system picks minimised and maximised positions; -1 says so.
    settings.m_LW_PTMINPOSITIONX = -1;
    settings.m_LW_PTMINPOSITIONY = -1;
    settings.m_LW_PTMAXPOSITIONX = -1;
    settings.m_LW_PTMAXPOSITIONY = -1;
    settings.m_LW_PTNORMALPOSITIONLEFT = normal.left();
    settings.m_LW_PTNORMALPOSITIONTOP = normal.top();
    // Left 100 and width 800 store 900, which RestoredPlacement reads back as 899, the last pixel.
    settings.m_LW_PTNORMALPOSITIONRIGHT = normal.left() + normal.width();
    settings.m_LW_PTNORMALPOSITIONBOTTOM = normal.top() + normal.height();
}
