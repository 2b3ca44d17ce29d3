/*
 * Carries out the drawing interface with OpenGL 2.1 calls on a windowless Qt context, the picture
 * landing in a framebuffer object that Grab reads back. Create has to succeed first, since it
 * builds the context, surface, function table and frame that the other calls use unchecked. The
 * thin wrappers go straight to the function table and act on whichever context is current, so
 * MakeCurrent must come before them once another context has been in use.
 */
#include "picture_view/offscreen_gl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

#include <cmath>

// Only a request: Qt may hand back a different format, and Create goes on with what the context
// really has.
QSurfaceFormat PixelFormatDescriptor()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The glBegin, matrix and light calls below do not exist in a core profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(32);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

// Defined here because the header only forward-declares the Qt classes its unique_ptr members
// delete.
OffscreenGl::OffscreenGl() = default;

// The framebuffer object must go while its context is current.
OffscreenGl::~OffscreenGl()
{
    // Create makes the context before the frame, so a frame implies a context.
    if (m_frame && m_context->makeCurrent(m_surface.get()))
        m_frame.reset();
    // A Create that failed halfway can leave a context without a frame.
    if (m_context)
        m_context->doneCurrent();
}

// Each step needs the one before it. Success leaves the context current and the frame bound, so
// drawing can start without a MakeCurrent.
bool OffscreenGl::Create(QSize size)
{
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(PixelFormatDescriptor());
    if (!m_context->create())
        return false;
    m_surface = std::make_unique<QOffscreenSurface>();
    // Taken from the created context, not from the request, so that surface and context are
    // compatible.
    m_surface->setFormat(m_context->format());
    m_surface->create();
    if (!m_surface->isValid() || !m_context->makeCurrent(m_surface.get()))
        return false;
    // The table belongs to the context, hence the plain pointer; it is null when the context
    // cannot offer the 2.1 calls.
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(m_context.get());
    if (!m_gl || !m_gl->initializeOpenGLFunctions())
        return false;
    // Without the depth attachment, depth tests would have no effect inside the frame.
    m_frame = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    if (!m_frame->isValid() || !m_frame->bind())
        return false;
    // A new context takes its viewport from the surface, whose size has nothing to do with the
    // frame's.
    m_gl->glViewport(0, 0, size.width(), size.height());
    return true;
}

// Binds the frame too, so that drawing goes there and not to the surface's own buffer.
bool OffscreenGl::MakeCurrent()
{
    return m_context->makeCurrent(m_surface.get()) && m_frame->bind();
}

void OffscreenGl::DoneCurrent()
{
    m_context->doneCurrent();
}

// Qt flips the rows, so the image has its top row first although OpenGL counts from the bottom.
QImage OffscreenGl::Grab()
{
    return m_frame->toImage();
}

void OffscreenGl::ClearColor(double r, double g, double b, double a) { m_gl->glClearColor(r, g, b, a); }
void OffscreenGl::Clear(unsigned mask) { m_gl->glClear(mask); }
void OffscreenGl::Enable(unsigned cap) { m_gl->glEnable(cap); }
void OffscreenGl::Disable(unsigned cap) { m_gl->glDisable(cap); }
bool OffscreenGl::IsEnabled(unsigned cap) { return m_gl->glIsEnabled(cap); }
void OffscreenGl::DepthFunc(unsigned func) { m_gl->glDepthFunc(func); }
void OffscreenGl::FrontFace(unsigned mode) { m_gl->glFrontFace(mode); }
void OffscreenGl::CullFace(unsigned mode) { m_gl->glCullFace(mode); }
void OffscreenGl::BlendFunc(unsigned source, unsigned destination) { m_gl->glBlendFunc(source, destination); }
void OffscreenGl::Light(unsigned light, unsigned name, const float* values) { m_gl->glLightfv(light, name, values); }
void OffscreenGl::LightModel(unsigned name, int value) { m_gl->glLightModeli(name, value); }
void OffscreenGl::Material(unsigned face, unsigned name, const float* values) { m_gl->glMaterialfv(face, name, values); }
void OffscreenGl::Material(unsigned face, unsigned name, float value) { m_gl->glMaterialf(face, name, value); }
void OffscreenGl::ColorMaterial(unsigned face, unsigned mode) { m_gl->glColorMaterial(face, mode); }
void OffscreenGl::Fog(unsigned name, const float* values) { m_gl->glFogfv(name, values); }
void OffscreenGl::Fog(unsigned name, float value) { m_gl->glFogf(name, value); }

// For names that yield a single value; one such as the viewport writes four. A name OpenGL rejects
// leaves the 0.
int OffscreenGl::GetInteger(unsigned name)
{
    GLint value = 0;
    m_gl->glGetIntegerv(name, &value);
    return value;
}

void OffscreenGl::PixelStore(unsigned name, int value) { m_gl->glPixelStorei(name, value); }
void OffscreenGl::GenTextures(int count, unsigned* names) { m_gl->glGenTextures(count, names); }
// Called from destructors, when another context may have become current since.
void OffscreenGl::DeleteTextures(int count, const unsigned* names)
{
    // This context stays current afterwards; the one that was current before is not restored.
    if (m_context->makeCurrent(m_surface.get()))
        m_gl->glDeleteTextures(count, names);
}
void OffscreenGl::BindTexture(unsigned target, unsigned name) { m_gl->glBindTexture(target, name); }
void OffscreenGl::TexParameter(unsigned target, unsigned name, int value) { m_gl->glTexParameteri(target, name, value); }
void OffscreenGl::TexEnv(unsigned target, unsigned name, int value) { m_gl->glTexEnvi(target, name, value); }

void OffscreenGl::TexImage2D(unsigned target, int level, int components, int width, int height, unsigned format,
                             unsigned type, const void* pixels)
{
    m_gl->glTexImage2D(target, level, components, width, height, 0, format, type, pixels);
}

void OffscreenGl::TexSubImage2D(unsigned target, int level, int x, int y, int width, int height, unsigned format,
                                unsigned type, const void* pixels)
{
    m_gl->glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

void OffscreenGl::RasterPos(double x, double y, double z) { m_gl->glRasterPos3d(x, y, z); }

void OffscreenGl::Bitmap(int width, int height, float xOrigin, float yOrigin, float xMove, float yMove,
                         const uint8_t* bits)
{
    m_gl->glBitmap(width, height, xOrigin, yOrigin, xMove, yMove, bits);
}

void OffscreenGl::Viewport(int x, int y, int width, int height) { m_gl->glViewport(x, y, width, height); }
void OffscreenGl::MatrixMode(unsigned mode) { m_gl->glMatrixMode(mode); }
void OffscreenGl::LoadIdentity() { m_gl->glLoadIdentity(); }

void OffscreenGl::Perspective(double fovY, double aspect, double zNear, double zFar)
{
    // Half the angle in radians, hence 360 and not 180. With fovY 90, zNear 1 and aspect 2, top is
    // 1 and the sides lie at -2 and 2.
    const double top = zNear * std::tan(fovY * M_PI / 360.0);
    m_gl->glFrustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

void OffscreenGl::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    m_gl->glOrtho(left, right, bottom, top, zNear, zFar);
}

// The viewing transform of the classic look-at: the eye to the origin, the view
// direction onto -z, the up vector onto +y.
void OffscreenGl::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                         double upX, double upY, double upZ)
{
    // A zero vector stays as it is, which avoids dividing by zero.
    auto normalise = [](double v[3]) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0) {
            for (int i = 0; i < 3; ++i)
                v[i] /= length;
        }
    };
    double f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    normalise(f);
    double up[3] = {upX, upY, upZ};
    // The sideways axis, f cross up. Normalising it makes the length of up irrelevant, and u, the
    // cross product of two perpendicular unit vectors, needs no normalising.
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    normalise(s);
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    // Stored column by column as OpenGL expects, so s, u and -f form the rows. An eye at (0, 0, 5)
    // looking at the origin with up +y gives the identity.
    const GLdouble m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    m_gl->glMultMatrixd(m);
    // Issued after the rotation, yet applied to the vertices before it: the eye must reach the
    // origin first.
    m_gl->glTranslated(-eyeX, -eyeY, -eyeZ);
}

void OffscreenGl::PushMatrix() { m_gl->glPushMatrix(); }
void OffscreenGl::PopMatrix() { m_gl->glPopMatrix(); }
void OffscreenGl::Translate(double x, double y, double z) { m_gl->glTranslated(x, y, z); }
void OffscreenGl::Rotate(double angle, double x, double y, double z) { m_gl->glRotated(angle, x, y, z); }
void OffscreenGl::Scale(double x, double y, double z) { m_gl->glScaled(x, y, z); }
void OffscreenGl::Begin(unsigned mode) { m_gl->glBegin(mode); }
void OffscreenGl::End() { m_gl->glEnd(); }
void OffscreenGl::Color(double r, double g, double b, double a) { m_gl->glColor4d(r, g, b, a); }
void OffscreenGl::Normal(double x, double y, double z) { m_gl->glNormal3d(x, y, z); }
void OffscreenGl::TexCoord(double s, double t) { m_gl->glTexCoord2d(s, t); }
void OffscreenGl::Vertex(double x, double y, double z) { m_gl->glVertex3d(x, y, z); }

// The frame lives in the framebuffer object; handing it on is a flush.
void OffscreenGl::SwapBuffers() { m_gl->glFlush(); }
void OffscreenGl::Finish() { m_gl->glFinish(); }
void OffscreenGl::Flush() { m_gl->glFlush(); }

// The limit belongs to the context, so a tiny frame will do. The temporary object's destructor
// leaves no context current, so a caller that had one must make it current again.
int QueryMaxTextureSize()
{
    OffscreenGl context;
    if (!context.Create(QSize(16, 16)))
        return 0;
    return context.GetInteger(gl::kMaxTextureSize);
}
