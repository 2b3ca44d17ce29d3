/*
 * Plays a scrolling credits text over drifting picture tiles. The constructor turns the text into
 * one bitmap per line and gives each particle a tile; the loop then draws a frame, advances the
 * scene by the time that drawing took, and handles waiting events until the text is gone or a stop
 * flag is set. Within a frame the tiles come first in a lit, fogged perspective view, then the
 * text and the frame rate in a flat view on top. SetUpState must run before the first frame,
 * because drawing reads the texture set it stores, and RestoreState closes the run.
 */
#include "picture_view/credits_scene.h"

#include "common/math_helpers.h"
#include "picture_view/digit_font.h"
#include "picture_view/gl_api.h"
#include "picture_view/gl_setup.h"
#include "picture_view/text_bitmap.h"
#include "picture_view/view_camera.h"
#include "platform/codepage.h"

#include "platform/window_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Kept between runs, as the drift of the tiles always was.
double CreditsTheta = 0.0;

// The eye keeps this z throughout, and DrawTiles places the light at the same depth, so the tiles
// are lit from the viewer's side.
constexpr double kEyeDistance = 13.2;
// Equal to the tallest style's scaleY, so neighbouring lines do not overlap; the 0.05 styles leave
// a gap of 0.01.
constexpr double kLineStep = 0.06;

struct LineStyle {
    double pixelsIn;
    double scaleX;
    double scaleY;
    double top[4];
    double bottom[4];
};

// Indexed by CreditLine::style, so the order must match the numbers PrepareCreditLines assigns:
// plain, "@", "!". pixelsIn is in screen pixels and the scales are in world units; the colours are
// red, green, blue, alpha.
constexpr LineStyle kStyles[] = {
    {30, 4.0, 0.05, {1, 1, 1, 1}, {0.9, 0.9, 0.9, 0.5}},
    {10, 4.8, 0.06, {1, 1, 1, 1}, {1, 1, 0, 0.5}},
    {20, 3.2, 0.05, {0.5, 0.5, 1, 1}, {0.9, 0.9, 0.9, 0.5}},
};

// The text quad leans a little: its top edge starts 0.002 further right.
void DrawTextQuad(GlApi& gl, const double* top, const double* bottom)
{
    // The first bitmap row has texture coordinate 0 and lies on the top edge. Colour is set once
    // per edge, so the GL blends from top to bottom between them.
    gl.Begin(gl::kQuads);
    gl.Color(top[0], top[1], top[2], top[3]);
    gl.TexCoord(0, 0);
    gl.Vertex(0.002, 0, 0);
    gl.TexCoord(1, 0);
    gl.Vertex(1.002, 0, 0);
    gl.Color(bottom[0], bottom[1], bottom[2], bottom[3]);
    gl.TexCoord(1, 1);
    gl.Vertex(1, -1, 0);
    gl.TexCoord(0, 1);
    gl.Vertex(0, -1, 0);
    gl.End();
}

void SetViewport(GlApi& gl, const ViewCamera& camera)
{
    gl.Viewport(camera.marginLeft, camera.marginBottom, camera.viewWidth, camera.viewHeight);
}

void SetPerspective(GlApi& gl, const ViewCamera& camera)
{
    SetViewport(gl, camera);
    gl.MatrixMode(gl::kProjection);
    gl.LoadIdentity();
    gl.Perspective(45.0, camera.aspect, 1.0, 10000.0);
    gl.MatrixMode(gl::kModelView);
    gl.LoadIdentity();
}

void SetOrthographic(GlApi& gl, const ViewCamera& camera)
{
    SetViewport(gl, camera);
    gl.MatrixMode(gl::kProjection);
    gl.LoadIdentity();
    // The text and the digits stand at z = 1, 9 units in front of the eye at z = 10, well inside
    // the depth range.
    gl.Ortho(camera.worldLeft, camera.worldRight, camera.worldBottom, camera.worldTop, -100.0, 100.0);
    gl.MatrixMode(gl::kModelView);
    gl.LoadIdentity();
    gl.LookAt(camera.centerX, camera.centerY, 10, camera.centerX, camera.centerY, 0, 0, 1, 0);
}

// Keys end the scene and reach nobody else; the window timers' work waits until
// the scene is over.
class CreditsInputFilter : public QObject {
public:
    explicit CreditsInputFilter(bool& stop) : m_stop(stop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ShortcutOverride ahead of the key press when a key might be a shortcut, so both
        // are taken; otherwise a shortcut could still fire while the scene runs.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            m_stop = true;
            return true;
        }
        return event->type() == QEvent::Timer && dynamic_cast<WindowTimers*>(watched);
    }

private:
    bool& m_stop;
};

// The first character of a line may be a style marker, and an empty line leaves a gap of one line
// step. The text ends without "\n", which would add one more empty line.
constexpr char kCreditsUtf8[] =
    "@Lorix\n"
    "\n"
    "!Picture and bookmark organiser with a tabbed web browser\n"
    "\n"
    "@Programming\n"
    "The Lorix developers\n"
    "\n"
    "@Thanks for donations\n"
    "Everyone who sent a donation\n"
    "and every user who reported a fault\n"
    "\n"
    "@Libraries\n"
    "!Pictures\n"
    "The Independent JPEG Group, libjpeg-turbo\n"
    "libpng, zlib: Jean-loup Gailly and Mark Adler\n"
    "!Windows and drawing\n"
    "The Qt Project\n"
    "\n"
    "@Contact\n"
    "lorix@example.org\n"
    "https://lorix.example.org/\n"
    "\n"
    "Thank you for using Lorix";

}  // namespace

const std::string& CreditsText()
{
    // Converted on the first call and kept until the program ends, so views into the returned
    // string stay valid.
    static const std::string text = Utf8ToCp932(kCreditsUtf8);
    return text;
}

bool PrepareCreditLines(CreditLines& lines, std::string_view text, TextBitmap& bitmap, int screenDepth)
{
    lines.lines.clear();
    size_t start = 0;
    while (true) {
        // A CP932 trail byte is never below 0x40, so a "\n" byte is always a real line end.
        // "a\n\nb" gives three lines, and an empty text gives one empty line.
        const size_t end = text.find('\n', start);
        CreditLine line;
        line.text = std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
        // One marker is removed per line: "@!x" becomes style 1 with the text "!x".
        if (!line.text.empty() && line.text.front() == '@') {
            line.style = 1;
            line.text.erase(0, 1);
        } else if (!line.text.empty() && line.text.front() == '!') {
            line.style = 2;
            line.text.erase(0, 1);
        }
        if (!line.text.empty()) {
            // The pixels are copied into the line, so drawing can upload them every frame without
            // rendering the text again. A null result leaves the bitmap empty, and DrawLines then
            // skips the line but keeps its space.
            if (const uint8_t* pixels = bitmap.RenderLine(line.text, screenDepth))
                line.bitmap.assign(pixels, pixels + bitmap.size);
        }
        lines.lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Members are initialised in the order of their declaration, so reordering the fields in the class
// would also change which random value each one gets.
CreditParticle::CreditParticle()
    : x(RandomDouble(-1, 1)), y(RandomDouble(-1, 1)), z(RandomDouble(-5, 5)), kx(RandomDouble(-0.1, 0.1)),
      ky(RandomDouble(-0.1, 0.1)), kz(RandomDouble(-0.1, 0.1)), a(RandomDouble(-10, 10)), b(RandomDouble(-10, 10)),
      c(RandomDouble(0, 360)), sa(RandomDouble(-5, 5)), sb(RandomDouble(-5, 5)), sc(RandomDouble(-5, 5))
{
}

void CreditParticle::Step(double ms, double& theta)
{
    // One unit of e is a frame of 30 ms; the turning speeds are therefore degrees per 30 ms.
    const double e = ms / 30.0;
    a += e * sa;
    b += e * sb;
    c += e * sc;
    // The frame time enters here and again when the position is added, so a 60 ms frame moves a
    // tile four times as far as a 30 ms one. Sine and cosine change sign as theta grows, which
    // makes the tiles swing back instead of leaving the view.
    vx = std::sin(theta) * e * kx;
    vy = std::sin(theta) * e * ky;
    vz = std::cos(theta) * e * kz;
    x += e * vx;
    y += e * vy;
    z += e * vz;
    // All 32 particles add to the same angle, so a 30 ms frame raises it by 32 * 0.0003 = 0.0096,
    // and a full turn takes about 650 such frames, or 20 seconds.
    theta += e * 0.0003;
}

CreditsScene::CreditsScene(std::string_view text, TextBitmap& bitmap, int screenDepth, int itemCount,
                           const std::function<CreditTile(int)>& tileOf)
    : m_bitmap(bitmap)
{
    PrepareCreditLines(m_lines, text, bitmap, screenDepth);
    m_particles.reserve(kParticles);
    m_tiles.reserve(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        // The draw order of the random values is part of the scene: the index
        // comes after the particle's own values.
        CreditParticle particle;
        particle.record = RandomInt(0, itemCount - 1);
        // An index that is not below itemCount gets an empty tile without asking tileOf, as index
        // 0 does when itemCount is 0. The particle still moves and can still lead the camera.
        CreditTile tile = particle.record < itemCount ? tileOf(particle.record) : CreditTile{};
        particle.aspect = tile.aspect;
        m_particles.push_back(particle);
        m_tiles.push_back(std::move(tile));
    }
}

void CreditsScene::SetUpState(GlApi& gl, const TextureSet& textures)
{
    // Only the address is kept, so the texture set must outlive the last DrawFrame.
    m_textures = &textures;
    static constexpr float kFogColor[] = {0.1f, 0.1f, 0.1f, 1.0f};
    static constexpr float kWhite[] = {1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kAmbient[] = {0.1f, 0.1f, 0.1f, 1.0f};
    static constexpr float kGrey[] = {0.2f, 0.2f, 0.2f, 1.0f};
    gl.Enable(gl::kBlend);
    gl.Enable(gl::kDepthTest);
    gl.Enable(gl::kTexture2D);
    gl.Enable(gl::kFog);
    gl.Fog(gl::kFogColor, kFogColor);
    // Linear fog from 5 to 50 leaves (50 - 13.2) / 45, about 82 %, of a tile's colour at distance
    // 13.2. The fog colour equals the clear colour, so far tiles fade into the background.
    gl.Fog(gl::kFogMode, static_cast<float>(gl::kLinear));
    gl.Fog(gl::kFogStart, 5.0f);
    gl.Fog(gl::kFogEnd, 50.0f);
    gl.Light(gl::kLight0, gl::kDiffuse, kWhite);
    gl.LightModel(gl::kLightModelTwoSide, 1);
    gl.Enable(gl::kNormalize);
    gl.Light(gl::kLight0, gl::kAmbient, kAmbient);
    gl.ColorMaterial(gl::kFrontAndBack, gl::kAmbientAndDiffuse);
    gl.ColorMaterial(gl::kFrontAndBack, gl::kSpecular);
    gl.Enable(gl::kColorMaterial);
    gl.Material(gl::kFrontAndBack, gl::kAmbient, kGrey);
    gl.Material(gl::kFrontAndBack, gl::kDiffuse, kGrey);
    gl.Material(gl::kFrontAndBack, gl::kSpecular, kWhite);
    gl.Material(gl::kFrontAndBack, gl::kShininess, 30.0f);
    gl.Enable(gl::kLighting);
    gl.Enable(gl::kLight0);
    gl.ClearColor(0.1, 0.1, 0.1, 1.0);
}

bool CreditsScene::DrawFrame(GlApi& gl, const ViewCamera& camera)
{
    gl.Clear(gl::kColorBufferBit | gl::kDepthBufferBit);
    SetPerspective(gl, camera);
    // Has to follow SetPerspective, which resets the model view matrix, and precede DrawTiles,
    // whose light position and tiles are transformed by the view set here.
    MoveCamera(gl);
    DrawTiles(gl);

    // DrawTiles switches fog, lighting, texturing and the depth test on again each frame, so the
    // flat part may leave them off.
    gl.Disable(gl::kFog);
    gl.Enable(gl::kCullFace);
    gl.Clear(gl::kDepthBufferBit);
    gl.Disable(gl::kLighting);
    SetOrthographic(gl, camera);
    const double pixel = camera.PixelsToWorldWidth(1);
    gl.Disable(gl::kDepthTest);
    const bool drewText = DrawLines(gl, camera, pixel);
    DrawFrameRate(gl, camera, pixel);

    gl.SwapBuffers();
    // Waits until the GL has finished, so the time RunCreditsLoop measures around this call
    // includes the rendering itself.
    gl.Finish();
    gl.Flush();
    return drewText;
}

// Every two seconds of frames the look-at point may move on to the next particle;
// the eye trails one particle ahead of it, much more slowly.
void CreditsScene::MoveCamera(GlApi& gl)
{
    const double d = m_lastFrame;
    // m_lastFrame is the capped time from Advance and is 0 before the first one, so the first
    // frame leaves the camera where it is.
    m_accumulator += m_lastFrame;
    if (m_accumulator > 2000) {
        m_accumulator = 0;
        if (RandomInt(0, 10) > 8)
            current = (current + 1) % kParticles;
    }
    const CreditParticle& ahead = m_particles[static_cast<size_t>((current + 1) % kParticles)];
    const CreditParticle& target = m_particles[static_cast<size_t>(current)];
    // Each frame covers a share of the remaining distance: at 16 ms the eye closes 0.16 % and the
    // look-at point 3.2 %. With frames capped at 100 ms the largest share is 20 %, so neither can
    // overshoot.
    m_eyeX += (ahead.x - m_eyeX) * 0.0001 * d;
    m_eyeY += (ahead.y - m_eyeY) * 0.0001 * d;
    m_targetX += (target.x - m_targetX) * 0.002 * d;
    m_targetY += (target.y - m_targetY) * 0.002 * d;
    m_targetZ += (target.z - m_targetZ) * 0.002 * d;
    gl.LookAt(m_eyeX, m_eyeY, kEyeDistance, m_targetX, m_targetY, m_targetZ, 0, 1, 0);
}

void CreditsScene::DrawTiles(GlApi& gl)
{
    static constexpr float kEyeLight[] = {0.0f, 0.0f, static_cast<float>(kEyeDistance), 1.0f};
    gl.Light(gl::kLight0, gl::kPosition, kEyeLight);
    gl.Enable(gl::kLighting);
    gl.Color(1, 1, 1, 1);
    gl.BindTexture(gl::kTexture2D, m_textures->Name(TEX_THUMBNAIL));
    gl.Enable(gl::kTexture2D);
    gl.Enable(gl::kDepthTest);
    gl.Enable(gl::kCullFace);
    gl.Enable(gl::kFog);
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const CreditTile& tile = m_tiles[i];
        // The upload below reads 128 * 128 * 3 = 49152 bytes, so a shorter buffer must not reach
        // it.
        if (!tile.picture || tile.pixels.size() < 128u * 128u * 3u)
            continue;
        const CreditParticle& p = m_particles[i];
        // All tiles share one texture. The GL carries out commands in order, so each quad uses the
        // picture uploaded just before it.
        gl.TexSubImage2D(gl::kTexture2D, 0, 0, 0, 128, 128, gl::kBgr, gl::kUnsignedByte, tile.pixels.data());
        gl.PushMatrix();
        gl.Translate(p.x, p.y, p.z);
        gl.Rotate(p.b, 0, 1, 0);
        gl.Rotate(p.c, 0, 0, 1);
        // Scaling is written last and therefore applies to the quad first, before it is turned and
        // moved. An aspect of 1.5 gives a tile 0.5 wide and 0.75 high.
        gl.Scale(0.5, p.aspect * 0.5, 1);
        gl.Normal(0, 0, 1);
        gl.Begin(gl::kQuads);
        // Unlike the text quad, the bottom edge has texture coordinate 0, so the first row of the
        // thumbnail data is shown at the bottom.
        gl.TexCoord(0, 1);
        gl.Vertex(-0.5, 0.5, 0);
        gl.TexCoord(1, 1);
        gl.Vertex(0.5, 0.5, 0);
        gl.TexCoord(1, 0);
        gl.Vertex(0.5, -0.5, 0);
        gl.TexCoord(0, 0);
        gl.Vertex(-0.5, -0.5, 0);
        gl.End();
        gl.PopMatrix();
    }
}

// Line i stands 0.06 below line i - 1; the first line's top rises with the scroll,
// and only lines up to the scroll position are looked at.
bool CreditsScene::DrawLines(GlApi& gl, const ViewCamera& camera, double pixel)
{
    static constexpr double kShadowTop[] = {0.1, 0.1, 0.1, 1};
    static constexpr double kShadowBottom[] = {0, 0, 0, 1};
    bool drewText = false;
    double top = scroll * 0.05 + camera.worldBottom;
    // From the start at -1.5 this stays -1 until the scroll passes -1, about 400 ms, and no line
    // is drawn. That is why IsOver also asks for a scroll above 5 before an empty frame counts as
    // the end.
    const double last = std::trunc(scroll);
    for (int i = 0; i <= last; ++i) {
        const bool exists = static_cast<size_t>(i) < m_lines.lines.size();
        // Lines that have left at the top are skipped without ending the loop, since later ones
        // stand lower and may still be visible. The scroll can also run past the last line, hence
        // the test on exists.
        if (top < camera.worldTop + 0.05 && exists && !m_lines.lines[static_cast<size_t>(i)].bitmap.empty()) {
            const CreditLine& line = m_lines.lines[static_cast<size_t>(i)];
            const LineStyle& style = kStyles[line.style];
            gl.BindTexture(gl::kTexture2D, m_textures->Name(TEX_KANJI));
            gl.PushMatrix();
            // The size comes from the shared text bitmap, so it must still be the size the lines
            // were rendered with.
            gl.TexSubImage2D(gl::kTexture2D, 0, 0, 0, m_bitmap.width, m_bitmap.height, gl::kBgra, gl::kUnsignedByte,
                             line.bitmap.data());
            gl.Translate(camera.worldLeft + style.pixelsIn * pixel, top, 1);
            gl.Scale(style.scaleX, style.scaleY, 1);
            DrawTextQuad(gl, kShadowTop, kShadowBottom);
            // The offset is scaled by the style: for a plain line it is 0.0036 to the left and
            // 0.004 up. With the depth test off, drawing order alone puts the coloured text over
            // its dark shadow.
            gl.Translate(-0.0009, 0.08, 0);
            DrawTextQuad(gl, style.top, style.bottom);
            gl.PopMatrix();
            drewText = true;
        }
        top -= kLineStep;
        if (top < camera.worldBottom - 0.05)
            break;
    }
    return drewText;
}

void CreditsScene::DrawFrameRate(GlApi& gl, const ViewCamera& camera, double pixel)
{
    char label[32];
    std::snprintf(label, sizeof label, "%7.1f", m_framesPerSecond);
    gl.PushMatrix();
    gl.Disable(gl::kTexture2D);
    // The colour must be set before DrawDigits, because the GL takes a bitmap's colour when the
    // raster position is set.
    gl.Color(1, 1, 1, 0.3);
    DrawDigits(gl, DigitFont(), camera.worldRight - 50 * pixel, camera.worldTop - 12 * pixel, 1, label);
    gl.PopMatrix();
}

// Steps use the last frame's time, capped at 100 ms so that a slow frame does
// not make the tiles jump.
void CreditsScene::Advance(int ms, int64_t nowMs)
{
    if (ms != 0) {
        ms = std::min(ms, 100);
        // The scroll grows by 1.25 a second, which raises the text by 0.0625, about one line step.
        scroll += ms / 800.0;
        for (CreditParticle& particle : m_particles)
            particle.Step(ms, CreditsTheta);
    }
    m_lastFrame = ms;
    if (++m_frames % 10 == 0) {
        const int64_t elapsed = nowMs - m_rateStart;
        // Averaged over ten frames: 160 ms for ten gives 1000 / 160 * 10 = 62.5. The test keeps an
        // elapsed time of 0 from dividing.
        m_framesPerSecond = elapsed > 0 ? 1000.0 / elapsed * 10 : 0.0;
        m_rateStart = nowMs;
    }
}

void CreditsScene::RestoreState(GlApi& gl)
{
    gl.Disable(gl::kBlend);
    gl.Enable(gl::kDepthTest);
    gl.Disable(gl::kTexture2D);
    gl.Disable(gl::kLighting);
    gl.ColorMaterial(gl::kFront, gl::kAmbientAndDiffuse);
}

int RunCreditsLoop(CreditsScene& scene, GlApi& gl, const TextureSet& textures, const ViewCamera& camera, bool& stop)
{
    stop = false;
    CreditsInputFilter filter(stop);
    // Installed on the application object, the filter sees events before any widget of this thread
    // does.
    QCoreApplication::instance()->installEventFilter(&filter);
    scene.SetUpState(gl, textures);
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    while (true) {
        ++frames;
        const int64_t frameStart = clock.elapsed();
        const bool drewText = scene.DrawFrame(gl, camera);
        const int64_t now = clock.elapsed();
        // Only the drawing is timed, so a slow event handler does not push the scene forward.
        scene.Advance(static_cast<int>(now - frameStart), now);
        if (scene.IsOver(drewText))
            break;
        QCoreApplication::processEvents();
        if (stop)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&filter);
    scene.RestoreState(gl);
    // Cleared again so that the caller does not find a stop request left over from this run.
    stop = false;
    return frames;
}
