#include "picture_view/wox_bar_model.h"

#include "picture_view/bar_effects.h"
#include "platform/native_path.h"

namespace {

// The skin's reserved colours: green outlines a button, magenta is see-through.
constexpr RgbColor kFrameGreen{0, 255, 0};
constexpr RgbColor kMagenta{255, 0, 255};
constexpr RgbColor kTransparentGrey{128, 128, 128};

constexpr RgbColor kWhite{255, 255, 255};
constexpr RgbColor kBlack{0, 0, 0};

}  // namespace

bool woxBarModel::Load(const std::string& skinPath, const std::string& backgroundPath, bool byRows,
                       std::string* errorText)
{
    LorixImage skin;
    if (!skin.Load(NativePath(skinPath))) {
        *errorText = "woxBar CreateWin Error: " + skinPath;
        return false;
    }
    LorixImage background;
    if (!background.Load(NativePath(backgroundPath))) {
        *errorText = "woxBar CreateWin Error bg: " + backgroundPath;
        return false;
    }
    SetSkin(std::move(skin), std::move(background), byRows);
    return true;
}

void woxBarModel::SetSkin(LorixImage skin, LorixImage background, bool byRows)
{
    m_skin = std::move(skin);
    m_background = std::move(background);
    // A bitmap's own alpha plays no part: only magenta is see-through.
    m_skin.AlphaDelete();
    m_background.AlphaDelete();
    m_skin.AlphaCreate();
    m_buttons.clear();
    MakeMagentaTransparent();
    FindButtons(byRows);
    m_ready = true;
}

void woxBarModel::MakeMagentaTransparent()
{
    for (int y = 0; y < m_skin.Height(); ++y) {
        for (int x = 0; x < m_skin.Width(); ++x) {
            if (m_skin.GetPixel(x, y) == kMagenta) {
                m_skin.SetPixel(x, y, kTransparentGrey);
                m_skin.SetAlpha(x, y, 0);
            }
        }
    }
}

// By columns the bottom row is never examined; a frame found higher up still
// paints its bottom edge there.
void woxBarModel::FindButtons(bool byRows)
{
    const int width = m_skin.Width();
    const int height = m_skin.Height();
    if (byRows) {
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                if (IsFrameGreen(x, y))
                    AddButtonAt(x, y);
    } else {
        for (int x = 0; x < width; ++x)
            for (int y = height - 1; y >= 1; --y)
                if (IsFrameGreen(x, y))
                    AddButtonAt(x, y);
    }
}

bool woxBarModel::IsFrameGreen(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_skin.Width() && y < m_skin.Height() && m_skin.GetPixel(x, y) == kFrameGreen;
}

// Follows the top edge to the right and the right edge down; the left and
// bottom edges are taken on trust. A lone pixel or a line without a second
// edge still makes a button, one that is never hit and draws nothing.
void woxBarModel::AddButtonAt(int left, int top)
{
    int right = left;
    while (IsFrameGreen(right + 1, top))
        ++right;
    int bottom = top;
    while (IsFrameGreen(right, bottom - 1))
        --bottom;
    PaintFrameTransparent(left, top, right, bottom);

    woxBarButton button;
    button.frameLeft = left;
    button.frameTop = top;
    button.frameRight = right;
    button.frameBottom = bottom;
    const int height = m_skin.Height();
    button.hit = {left, height - top, right, height - bottom};
    button.face = CutFace(button.hit);
    m_buttons.push_back(std::move(button));
}

void woxBarModel::PaintFrameTransparent(int left, int top, int right, int bottom)
{
    auto clear = [this](int x, int y) {
        m_skin.SetPixel(x, y, kMagenta);
        m_skin.SetAlpha(x, y, 0);
    };
    for (int x = left; x <= right; ++x) {
        clear(x, top);
        clear(x, bottom);
    }
    for (int y = bottom; y <= top; ++y) {
        clear(left, y);
        clear(right, y);
    }
}

// The face keeps the frame's left column and bottom row (now transparent) and
// drops its top row and right column, so it lands where it was cut from.
LorixImage woxBarModel::CutFace(const BarHitRect& hit) const
{
    const int width = hit.right - hit.left;
    const int height = hit.bottom - hit.top;
    LorixImage face;
    if (!face.Create(width, height, 32))
        return face;
    const int skinBottom = m_skin.Height() - hit.bottom;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            face.SetPixel(i, j, m_skin.GetPixel(hit.left + i, skinBottom + j));
            face.SetAlpha(i, j, m_skin.GetAlpha(hit.left + i, skinBottom + j));
        }
    }
    return face;
}

bool woxBarModel::SetCheck(int index, bool value)
{
    if (!IsButton(index))
        return false;
    m_buttons[index].checked = value;
    return true;
}

bool woxBarModel::SetEnable(int index, bool value)
{
    if (!IsButton(index))
        return false;
    m_buttons[index].enabled = value;
    return true;
}

bool woxBarModel::SetFramed(int index, bool value)
{
    if (!IsButton(index))
        return false;
    m_buttons[index].framed = value;
    return true;
}

bool woxBarModel::SetHot(int index)
{
    m_hot = index;
    return true;
}

int woxBarModel::HitTest(QPoint point) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].hit.Contains(point))
            return static_cast<int>(i);
    return -1;
}

// A press on a disabled button is remembered too; it simply never clicks.
BarRepaint woxBarModel::Press(QPoint point)
{
    const int index = HitTest(point);
    if (index < 0)
        return BarRepaint::kNone;
    m_pressed = index;
    return BarRepaint::kLater;
}

BarRepaint woxBarModel::Release(QPoint point)
{
    const int index = HitTest(point);
    if (index >= 0 && index == m_pressed && m_buttons[index].enabled)
        Report(index, kBarClick);
    m_pressed = -1;
    return BarRepaint::kLater;
}

// Moving off the pressed button cancels the press; coming back does not
// restore it.
BarRepaint woxBarModel::MoveInside(QPoint point)
{
    const int index = HitTest(point);
    m_hot = index;
    if (index < 0 || m_pressed != index)
        m_pressed = -1;
    const BarRepaint repaint =
        (m_hot != m_lastHot || m_pressed != m_lastPressed) ? BarRepaint::kNow : BarRepaint::kNone;
    if (m_hot != m_lastHot)
        ReportHotChange();
    m_lastHot = m_hot;
    m_lastPressed = m_pressed;
    return repaint;
}

// Leaving the bar reports nothing.
BarRepaint woxBarModel::MoveOutside()
{
    m_hot = -1;
    m_pressed = -1;
    const bool wasActive = m_lastHot != -1 || m_lastPressed != -1;
    m_lastHot = m_hot;
    m_lastPressed = m_pressed;
    return wasActive ? BarRepaint::kLater : BarRepaint::kNone;
}

// The report names the new hot button, or -1 when the pointer left an
// enabled button for bare bar area; disabled buttons stay silent.
void woxBarModel::ReportHotChange()
{
    const int subject = m_hot != -1 ? m_hot : m_lastHot;
    if (IsButton(subject) && m_buttons[subject].enabled)
        Report(m_hot, kBarHotChange);
}

void woxBarModel::Report(int index, int event)
{
    if (m_callback)
        m_callback(index, event);
}

// Every burst goes down before any face, so a neighbour's face covers the
// part of a burst that spills onto it.
void woxBarModel::Render()
{
    m_composed = m_background;
    m_composed.AlphaDelete();
    PaintBursts();
    for (size_t i = 0; i < m_buttons.size(); ++i)
        PaintButton(m_buttons[i], static_cast<int>(i));
}

void woxBarModel::PaintBursts()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const woxBarButton& b = m_buttons[i];
        if (!b.enabled)
            continue;
        const int x0 = b.frameLeft + 1, y0 = b.frameTop - 1, x1 = b.frameRight + 1, y1 = b.frameBottom - 1;
        if (b.checked)
            RadialBurst(m_composed, x0, y0, x1, y1, 1.0, 1.0, 1.0);
        if (static_cast<int>(i) == m_pressed)
            RadialBurst(m_composed, x0, y0, x1, y1, 1.0, 0.97, 1.5);
    }
}

void woxBarModel::PaintButton(const woxBarButton& button, int index)
{
    if (!button.enabled) {
        PasteDimmed(m_composed, button.frameLeft, button.frameTop, button.face, 0.0, 0.8);
        return;
    }
    const bool pressed = index == m_pressed;
    const bool hot = index == m_hot;
    // A checked toggle, or a button held down under the pointer, sits one
    // pixel right and down: it looks pushed in.
    const bool sunk = button.checked || (pressed && hot);
    const int x = button.frameLeft + (sunk ? 1 : 0);
    const int y = button.frameTop - (sunk ? 1 : 0);
    if (button.framed)
        PaintPush(button, pressed, hot, x, y);
    else
        PaintToggle(button, pressed, hot, x, y);
}

void woxBarModel::PaintPush(const woxBarButton& button, bool pressed, bool hot, int x, int y)
{
    const int right = x + button.frameRight - button.frameLeft;
    const int bottom = y - (button.frameTop - button.frameBottom);
    if (pressed) {
        FillBox(m_composed, x, y, right, bottom, kWhite);
        FrameBox(m_composed, x, y, right, bottom, {160, 160, 160});
        PasteScaled(m_composed, x, y, button.face, 1.2);
    } else if (hot) {
        FillBox(m_composed, x, y, right, bottom, {224, 224, 224});
        FrameBox(m_composed, x, y, right, bottom, {128, 128, 128});
        PasteScaled(m_composed, x, y, button.face, 0.9);
    } else {
        PasteOpaque(m_composed, x, y, button.face);
    }
}

void woxBarModel::PaintToggle(const woxBarButton& button, bool pressed, bool hot, int x, int y)
{
    const int right = x + button.frameRight - button.frameLeft;
    const int bottom = y - (button.frameTop - button.frameBottom);
    if (pressed && hot) {
        FillBox(m_composed, x - 1, y + 1, right + 1, bottom - 1, {192, 192, 192});
        FrameBox(m_composed, x - 1, y + 1, right + 1, bottom - 1, {80, 80, 80});
        PasteScaled(m_composed, x, y, button.face, 1.2);
    } else if (pressed) {
        PasteScaled(m_composed, x, y, button.face, 1.2);
    } else if (hot) {
        FillBox(m_composed, x - 1, y + 1, right + 1, bottom - 1, {192, 192, 224});
        FrameBox(m_composed, x - 1, y + 1, right + 1, bottom - 1, {0, 0, 128});
        if (button.checked)
            PasteScaled(m_composed, x, y, button.face, 0.9);
        else
            PasteBlend(m_composed, x, y, button.face, 0.7);
    } else if (button.checked) {
        FillBox(m_composed, x, y, right, bottom, kBlack);
        FrameBox(m_composed, x, y, right, bottom, kWhite);
        PasteOpaque(m_composed, x, y, button.face);
    } else {
        PasteDimmed(m_composed, button.frameLeft, button.frameTop, button.face, 0.8, 0.6);
    }
}
