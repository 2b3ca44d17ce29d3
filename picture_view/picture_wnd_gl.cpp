// The picture window's OpenGL renderer and its credits scene. UseOpenGL stays off,
// so neither runs in the program as it ships; both stand ready and are tested.
#include "common/ui_strings.h"
#include "picture_view/credits_scene.h"
#include "picture_view/offscreen_gl.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/text_bitmap.h"
#include "platform/prompter.h"

#include <QScreen>

namespace {

// The scene stands around the world origin, before the earliest day the free view's
// camera lets its centre go; its world window is worked out here instead.
ViewCamera CreditsView(ViewCamera camera)
{
    camera.Update();
    const double halfWidth = 1.0 / camera.zoom;
    const double halfHeight = camera.aspect > 0 ? halfWidth / camera.aspect : halfWidth;
    camera.worldLeft = -halfWidth;
    camera.worldRight = halfWidth;
    camera.worldTop = halfHeight;
    camera.worldBottom = -halfHeight;
    camera.centerX = 0;
    camera.centerY = 0;
    return camera;
}

}  // namespace

bool PictureWnd::InitOpenGL()
{
    auto context = std::make_unique<OffscreenGl>();
    if (!context->Create(size().expandedTo(QSize(1, 1)))) {
        Prompter().Error(UiString(62070));
        return false;
    }
    m_glContext = std::move(context);
    m_textureSize = SetUpRenderer(*m_glContext, m_settings.m_CHECK_CONFIG_VIDEO, m_settings.m_CONFIG_VIDEO_NUM,
                                  m_textures, CreditsTextBitmap());
    m_glReady = true;
    return true;
}

bool PictureWnd::RunCredits()
{
    m_creditsStop = false;
    if (!m_glContext || !m_glContext->MakeCurrent())
        return true;
    const int depth = screen() ? screen()->depth() : 32;
    CreditsScene scene(CreditsText(), CreditsTextBitmap(), depth, m_db.Count(), [this](int index) {
        CreditTile tile;
        PictureRecord record;
        if (!m_db.GetRecord(index, record))
            return tile;
        m_db.LoadThumbnail(index);
        m_db.GetRecord(index, record);
        if (record.entry.sourceWidth != 0)
            tile.aspect = double(record.entry.sourceHeight) / record.entry.sourceWidth;
        tile.picture = record.entry.kind == kKindPicture && record.Thumbnail();
        if (tile.picture)
            tile.pixels = *record.Thumbnail();
        return tile;
    });
    RunCreditsLoop(scene, *m_glContext, m_textures, CreditsView(m_freeCamera), m_creditsStop);
    return true;
}
