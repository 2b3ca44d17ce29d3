// The renderer on a real context. Mesa's software renderer serves where there is a
// display (Xvfb); without a context these tests skip and say why.
#include "picture_view/credits_scene.h"
#include "picture_view/gl_setup.h"
#include "picture_view/offscreen_gl.h"
#include "picture_view/text_bitmap.h"
#include "picture_view/view_camera.h"
#include "tests/picture_view/real_gl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test gets a fresh context from SetUp. FAIL and GTEST_SKIP both return from SetUp, and
// googletest then leaves the test body out, so the bodies can use m_gl without checking it.
class RealGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_gl = std::make_unique<OffscreenGl>();
        if (!m_gl->Create(QSize(320, 240))) {
            const std::string why = "no OpenGL context on platform \"" +
                                    QGuiApplication::platformName().toStdString() +
                                    "\"; run under Xvfb (xvfb-run -a) for the real-context tests";
            // Where a real context is required, its absence counts as a failure; elsewhere the
            // same message becomes a skip.
            if (RealGlRequired())
                FAIL() << why;
            GTEST_SKIP() << why;
        }
    }

    // Declared before m_textures on purpose: members are destroyed in reverse order, so the
    // textures are deleted while their context still exists.
    std::unique_ptr<OffscreenGl> m_gl;
    TextureSet m_textures;
};

// A tile per particle, all showing the same mid-grey picture.
CreditTile GreyTile(int)
{
    // The picture is 128 by 128 with three bytes a pixel, so pixels holds 49152 bytes.
    CreditTile tile;
    tile.picture = true;
    tile.pixels.assign(128 * 128 * 3, 0x80);
    return tile;
}

ViewCamera CreditsCamera()
{
    // Without margins the whole 320 by 240 client area is the view, the same size as the context
    // that SetUp creates. Update comes last, after the fields it works from have been set.
    ViewCamera camera;
    camera.marginLeft = camera.marginTop = camera.marginRight = camera.marginBottom = 0;
    camera.SetClientSize(320, 240);
    camera.centerX = 0;
    camera.centerY = 0;
    camera.zoom = 1.0;
    camera.Update();
    return camera;
}

TEST_F(RealGl, SetUpLeavesTheFixedStateAndTextureSizes)
{
    TextBitmap bitmap;
    const int max = m_gl->GetInteger(gl::kMaxTextureSize);
    const int size = SetUpRenderer(*m_gl, 1, 2, m_textures, bitmap);
    EXPECT_EQ(size, TextureSizeFor(max, 1, 2));
    for (unsigned cap : {gl::kDepthTest, gl::kLighting, gl::kLight0, gl::kCullFace, gl::kNormalize, gl::kColorMaterial})
        EXPECT_TRUE(m_gl->IsEnabled(cap)) << std::hex << cap;
    EXPECT_FALSE(m_gl->IsEnabled(gl::kBlend));
    EXPECT_EQ(bitmap.width, size);
    // Cleared to the light grey of an empty view.
    const QImage frame = m_gl->Grab();
    // 0.9 * 255 is 229.5, which qRound takes up to 230.
    EXPECT_EQ(frame.pixelColor(10, 10).red(), qRound(0.9 * 255));
}

TEST_F(RealGl, ACreditsFrameDrawsOverTheClearColour)
{
    TextBitmap& bitmap = CreditsTextBitmap();
    // SetUpRenderer gives the bitmap its size and memory, so it must run before the scene is built
    // on that bitmap.
    SetUpRenderer(*m_gl, 0, 1, m_textures, bitmap);
    CreditsScene scene("@Lorix\nline", bitmap, 32, 5, GreyTile);
    scene.SetUpState(*m_gl, m_textures);
    scene.scroll = 1.0;  // both lines have come up
    EXPECT_TRUE(scene.DrawFrame(*m_gl, CreditsCamera()));
    const QImage frame = m_gl->Grab();
    const QRgb clear = qRgb(qRound(0.1 * 255), qRound(0.1 * 255), qRound(0.1 * 255));
    int other = 0;
    for (int y = 0; y < frame.height(); ++y) {
        // The mask drops the alpha byte, so only a difference in colour counts.
        for (int x = 0; x < frame.width(); ++x)
            other += (frame.pixel(x, y) & 0xFFFFFF) != (clear & 0xFFFFFF);
    }
    EXPECT_GT(other, 100);
}

TEST_F(RealGl, AQueuedKeyEndsTheLoopAfterTheFrameAndGoesNoFurther)
{
    TextBitmap& bitmap = CreditsTextBitmap();
    SetUpRenderer(*m_gl, 0, 1, m_textures, bitmap);
    CreditsScene scene("line", bitmap, 32, 0, GreyTile);
    QWidget target;
    int keysSeen = 0;
    struct KeyCounter : QObject {
        int& seen;
        explicit KeyCounter(int& s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen += event->type() == QEvent::KeyPress;
            // Returning false lets the event travel on, so counting does not itself hold a key
            // back.
            return false;
        }
    } counter(keysSeen);
    target.installEventFilter(&counter);
    // The key waits in the queue before the loop starts, and the event queue owns the event from
    // here on. The loop has to take it out itself: if it were delivered normally to target, the
    // filter would count it.
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    bool stop = false;
    EXPECT_EQ(RunCreditsLoop(scene, *m_gl, m_textures, CreditsCamera(), stop), 1);
    EXPECT_FALSE(stop);
    EXPECT_EQ(keysSeen, 0);
}

}  // namespace
