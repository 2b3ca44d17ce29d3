#pragma once
// The real GlApi: a compatibility-profile context of Qt on an offscreen surface,
// drawing into a framebuffer object of the window's size with a depth buffer.
// Where the program once asked the window for a pixel format, it asks Qt for the
// same one (RGB 24 bits, depth 32, double-buffered) and takes what it gets.
#include "picture_view/gl_api.h"

#include <QImage>
#include <QSize>
#include <QSurfaceFormat>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;

QSurfaceFormat PixelFormatDescriptor();

class OffscreenGl : public GlApi {
public:
    OffscreenGl();
    ~OffscreenGl() override;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // False when no context with the fixed-function calls can be made here; the
    // object is then unusable.
    bool Create(QSize size);
    bool MakeCurrent();
    void DoneCurrent();
    // What the last frame drew.
    QImage Grab();

    void ClearColor(double r, double g, double b, double a) override;
    void Clear(unsigned mask) override;
    void Enable(unsigned cap) override;
    void Disable(unsigned cap) override;
    bool IsEnabled(unsigned cap) override;
    void DepthFunc(unsigned func) override;
    void FrontFace(unsigned mode) override;
    void CullFace(unsigned mode) override;
    void BlendFunc(unsigned source, unsigned destination) override;
    void Light(unsigned light, unsigned name, const float* values) override;
    void LightModel(unsigned name, int value) override;
    void Material(unsigned face, unsigned name, const float* values) override;
    void Material(unsigned face, unsigned name, float value) override;
    void ColorMaterial(unsigned face, unsigned mode) override;
    void Fog(unsigned name, const float* values) override;
    void Fog(unsigned name, float value) override;
    int GetInteger(unsigned name) override;
    void PixelStore(unsigned name, int value) override;
    void GenTextures(int count, unsigned* names) override;
    void DeleteTextures(int count, const unsigned* names) override;
    void BindTexture(unsigned target, unsigned name) override;
    void TexParameter(unsigned target, unsigned name, int value) override;
    void TexEnv(unsigned target, unsigned name, int value) override;
    void TexImage2D(unsigned target, int level, int components, int width, int height, unsigned format,
                    unsigned type, const void* pixels) override;
    void TexSubImage2D(unsigned target, int level, int x, int y, int width, int height, unsigned format,
                       unsigned type, const void* pixels) override;
    void RasterPos(double x, double y, double z) override;
    void Bitmap(int width, int height, float xOrigin, float yOrigin, float xMove, float yMove,
                const uint8_t* bits) override;
    void Viewport(int x, int y, int width, int height) override;
    void MatrixMode(unsigned mode) override;
    void LoadIdentity() override;
    void Perspective(double fovY, double aspect, double zNear, double zFar) override;
    void Ortho(double left, double right, double bottom, double top, double zNear, double zFar) override;
    void LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ, double upX,
                double upY, double upZ) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(double x, double y, double z) override;
    void Rotate(double angle, double x, double y, double z) override;
    void Scale(double x, double y, double z) override;
    void Begin(unsigned mode) override;
    void End() override;
    void Color(double r, double g, double b, double a) override;
    void Normal(double x, double y, double z) override;
    void TexCoord(double s, double t) override;
    void Vertex(double x, double y, double z) override;
    void SwapBuffers() override;
    void Finish() override;
    void Flush() override;

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    QOpenGLFunctions_2_1* m_gl = nullptr;
};

// GL_MAX_TEXTURE_SIZE of a context made for the question alone; 0 when none can be made.
int QueryMaxTextureSize();
