#include "platform/control_fit.h"

#include <algorithm>

namespace {

class Fitter {
public:
    explicit Fitter(std::vector<FitControl>& controls) : m_controls(controls)
    {
        for (size_t g = 0; g < controls.size(); ++g) {
            if (!controls[g].frames)
                continue;
            for (size_t i = 0; i < controls.size(); ++i)
                if (i != g && controls[g].rect.contains(controls[i].rect))
                    m_framed.push_back({g, i});
            m_margins.push_back({g, InitialMargin(g)});
        }
    }

    void GrowWidth(size_t index, int delta)
    {
        const QRect old = m_controls[index].rect;
        m_controls[index].rect.setWidth(old.width() + delta);
        Shift(index, old, QPoint(delta, 0));
        KeepFramed(index, Qt::Horizontal);
    }

    void GrowHeight(size_t index, int delta)
    {
        const QRect old = m_controls[index].rect;
        m_controls[index].rect.setHeight(old.height() + delta);
        Shift(index, old, QPoint(0, delta));
        KeepFramed(index, Qt::Vertical);
    }

private:
    bool Frames(size_t frame, size_t control) const
    {
        return std::find(m_framed.begin(), m_framed.end(), std::pair{frame, control}) != m_framed.end();
    }

    // Inside a group box a grown control moves only its fellows; what stands outside
    // makes way once the box itself grows.
    bool SharesFrames(size_t control, size_t grown) const
    {
        for (const auto& [frame, inside] : m_framed)
            if (inside == grown && !Frames(frame, control))
                return false;
        return true;
    }

    // A control lies beyond another when it starts past the other's middle and shares
    // its band: that keeps a row's order and a column's order whatever the rounding.
    static bool Beyond(const QRect& control, const QRect& from, QPoint direction)
    {
        if (direction.x() > 0)
            return control.left() >= from.center().x() && control.top() <= from.bottom() && control.bottom() >= from.top();
        return control.top() >= from.center().y() && control.left() <= from.right() && control.right() >= from.left();
    }

    // A moved control takes along the column (or row) it heads: the controls that
    // start where it started, so that a column moved right stays a column.
    static bool Aligned(const QRect& control, const QRect& from, QPoint direction)
    {
        return direction.x() > 0 ? control.left() == from.left() : control.top() == from.top();
    }

    // Moves what lies beyond the grown control, then what lies beyond each moved one
    // or in line with it, and a moved group box takes its contents along.
    void Shift(size_t grown, const QRect& old, QPoint delta)
    {
        std::vector<bool> moved(m_controls.size(), false);
        moved[grown] = true;
        std::vector<QRect> pushers{old};
        for (size_t next = 0; next < pushers.size(); ++next) {
            const QRect from = pushers[next];
            for (size_t i = 0; i < m_controls.size(); ++i) {
                if (moved[i] || Frames(i, grown) || Frames(grown, i) || !SharesFrames(i, grown))
                    continue;
                const QRect& place = m_controls[i].rect;
                if (!Beyond(place, from, delta) && !(next > 0 && Aligned(place, from, delta)))
                    continue;
                moved[i] = true;
                pushers.push_back(m_controls[i].rect);
                m_controls[i].rect.translate(delta);
                for (const auto& [frame, inside] : m_framed)
                    if (frame == i && !moved[inside]) {
                        moved[inside] = true;
                        m_controls[inside].rect.translate(delta);
                    }
            }
        }
    }

    // Each group box around the control keeps the margin it had inside.
    void KeepFramed(size_t control, Qt::Orientation orientation)
    {
        for (const auto& [frame, inside] : m_framed) {
            if (inside != control)
                continue;
            int reach = 0;
            for (const auto& [otherFrame, other] : m_framed)
                if (otherFrame == frame)
                    reach = std::max(reach, orientation == Qt::Horizontal ? m_controls[other].rect.right()
                                                                          : m_controls[other].rect.bottom());
            const QRect& box = m_controls[frame].rect;
            const int margin = orientation == Qt::Horizontal ? Margin(frame).width() : Margin(frame).height();
            const int edge = orientation == Qt::Horizontal ? box.right() : box.bottom();
            if (reach + margin > edge) {
                if (orientation == Qt::Horizontal)
                    GrowWidth(frame, reach + margin - edge);
                else
                    GrowHeight(frame, reach + margin - edge);
            }
        }
    }

    // The margins a group box had at the start inside; a small fixed one where its
    // contents touched its edge.
    QSize InitialMargin(size_t frame) const
    {
        int right = 0, bottom = 0;
        for (const auto& [box, inside] : m_framed)
            if (box == frame) {
                right = std::max(right, m_controls[inside].rect.right());
                bottom = std::max(bottom, m_controls[inside].rect.bottom());
            }
        const QRect& box = m_controls[frame].rect;
        return QSize(std::max(2, box.right() - right), std::max(2, box.bottom() - bottom));
    }

    QSize Margin(size_t frame) const
    {
        for (const auto& [known, margin] : m_margins)
            if (known == frame)
                return margin;
        return QSize(2, 2);
    }

    std::vector<FitControl>& m_controls;
    std::vector<std::pair<size_t, size_t>> m_framed;  // (group box, control inside it)
    std::vector<std::pair<size_t, QSize>> m_margins;
};

QPoint Extent(const std::vector<FitControl>& controls)
{
    QPoint extent(0, 0);
    for (const FitControl& control : controls)
        extent = QPoint(std::max(extent.x(), control.rect.right() + 1), std::max(extent.y(), control.rect.bottom() + 1));
    return extent;
}

}  // namespace

QSize FitControls(std::vector<FitControl>& controls)
{
    const QPoint before = Extent(controls);
    Fitter fitter(controls);
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].need.width() > controls[i].rect.width())
            fitter.GrowWidth(i, controls[i].need.width() - controls[i].rect.width());
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].need.height() > controls[i].rect.height())
            fitter.GrowHeight(i, controls[i].need.height() - controls[i].rect.height());
    const QPoint after = Extent(controls);
    return QSize(std::max(0, after.x() - before.x()), std::max(0, after.y() - before.y()));
}
