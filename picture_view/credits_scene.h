#pragma once
// The credits scene of the OpenGL renderer: 32 library pictures drift as tiles in
// fog under a wandering camera while the credit lines scroll up in front of them.
// The scene knows the GL only through GlApi and the library only through the tiles
// handed to it, so its arithmetic runs without a card or a window.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GlApi;
class TextBitmap;
class TextureSet;
class ViewCamera;

// Style 1 for a line marked with "@", 2 for one marked with "!", 0 otherwise.
struct CreditLine {
    std::string text;
    std::vector<uint8_t> bitmap;  // empty: nothing to draw
    int style = 0;
};

struct CreditLines {
    std::vector<CreditLine> lines;
};

// The program's own credit text, CP932, lines separated by "\n".
const std::string& CreditsText();

// Splits at every "\n", strips the style markers and renders each non-empty line
// through the text bitmap; a line the screen depth cannot render has no bitmap.
bool PrepareCreditLines(CreditLines& lines, std::string_view text, TextBitmap& bitmap, int screenDepth);

struct CreditParticle {
    CreditParticle();
    // One motion step of a frame that took `ms` milliseconds; theta is the scene's
    // shared drift angle, which rises with every particle's step.
    void Step(double ms, double& theta);

    double x, y, z;
    double kx, ky, kz;
    double vx = 0, vy = 0, vz = 0;
    double a, b, c;
    double sa, sb, sc;
    double aspect = 1.0;
    int record = 0;
};

// What a particle shows: a picture item's 128 x 128 thumbnail (blue-green-red) and
// its height over width; anything else shows no tile.
struct CreditTile {
    bool picture = false;
    double aspect = 1.0;
    std::vector<uint8_t> pixels;
};

class CreditsScene {
public:
    static constexpr int kParticles = 32;

    // Picks a library item for every particle; tileOf(index) describes item index.
    CreditsScene(std::string_view text, TextBitmap& bitmap, int screenDepth, int itemCount,
                 const std::function<CreditTile(int)>& tileOf);

    // The tiles and the lines draw into the thumbnail and text slots of the textures.
    void SetUpState(GlApi& gl, const TextureSet& textures);
    // Draws one frame with the camera's view; true when it drew a text line.
    bool DrawFrame(GlApi& gl, const ViewCamera& camera);
    // Moves the scene on by a frame that took ms milliseconds; nowMs feeds the
    // frame-rate label. A frame of 0 ms moves nothing.
    void Advance(int ms, int64_t nowMs);
    // The text has scrolled past: the last frame drew none and the scroll passed 5.
    bool IsOver(bool drewText) const { return !drewText && scroll > 5.0; }
    void RestoreState(GlApi& gl);

    const CreditLines& Lines() const { return m_lines; }
    const std::vector<CreditParticle>& Particles() const { return m_particles; }

    double scroll = -1.5;
    int current = 0;  // the particle the camera looks at

private:
    void MoveCamera(GlApi& gl);
    void DrawTiles(GlApi& gl);
    bool DrawLines(GlApi& gl, const ViewCamera& camera, double pixel);
    void DrawFrameRate(GlApi& gl, const ViewCamera& camera, double pixel);

    TextBitmap& m_bitmap;
    const TextureSet* m_textures = nullptr;
    CreditLines m_lines;
    std::vector<CreditParticle> m_particles;
    std::vector<CreditTile> m_tiles;  // one per particle
    double m_eyeX = 0, m_eyeY = 0;
    double m_targetX = 0, m_targetY = 0, m_targetZ = 0;
    int m_accumulator = 0;
    int m_lastFrame = 0;
    int m_frames = 0;
    double m_framesPerSecond = 0;
    int64_t m_rateStart = 0;
};

// Plays frames until the text has scrolled past or stop is set. After each frame
// the waiting events are handled: a key press sets stop and goes no further, the
// window timers' ticks are dropped, everything else runs, so a click on the picture
// window may set stop too. Returns the number of frames drawn.
int RunCreditsLoop(CreditsScene& scene, GlApi& gl, const TextureSet& textures, const ViewCamera& camera, bool& stop);
