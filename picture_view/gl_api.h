/*
 * Collects the GL enum values and the abstract class GlApi, whose pure virtual methods take them
 * as plain unsigned numbers, so that callers need no GL header. GL is a state machine, so the
 * order of calls carries meaning: texture calls act on the texture bound last, matrix calls on the
 * stack chosen last, and a vertex takes the colour, normal and texture coordinate current when it
 * is issued. Real GL also needs its context to be current on the calling thread.
 */
#pragma once
// The fixed-function OpenGL calls the picture window's renderer makes, behind one
// small interface: the real one draws through a Qt context into a framebuffer
// object, the recording one keeps the calls so that the drawing logic can be
// checked without a graphics card. Names and arguments follow the GL calls they
// stand for; enums are the GL values.
#include <cstdint>

namespace gl {
constexpr unsigned kDepthBufferBit = 0x00000100;
constexpr unsigned kColorBufferBit = 0x00004000;
constexpr unsigned kQuads = 0x0007;
// Less-or-equal lets a fragment at the stored depth pass, so of two items at the same depth the
// one drawn later shows.
constexpr unsigned kLequal = 0x0203;
constexpr unsigned kSrcAlpha = 0x0302;
constexpr unsigned kOneMinusSrcAlpha = 0x0303;
constexpr unsigned kFront = 0x0404;
constexpr unsigned kBack = 0x0405;
constexpr unsigned kFrontAndBack = 0x0408;
constexpr unsigned kCw = 0x0900;
constexpr unsigned kCullFace = 0x0B44;
constexpr unsigned kLighting = 0x0B50;
constexpr unsigned kLightModelTwoSide = 0x0B52;
constexpr unsigned kColorMaterial = 0x0B57;
constexpr unsigned kFog = 0x0B60;
constexpr unsigned kFogStart = 0x0B63;
constexpr unsigned kFogEnd = 0x0B64;
constexpr unsigned kFogMode = 0x0B65;
constexpr unsigned kFogColor = 0x0B66;
constexpr unsigned kDepthTest = 0x0B71;
constexpr unsigned kBlend = 0x0BE2;
constexpr unsigned kUnpackAlignment = 0x0CF5;
constexpr unsigned kMaxTextureSize = 0x0D33;
constexpr unsigned kTexture2D = 0x0DE1;
constexpr unsigned kUnsignedByte = 0x1401;
constexpr unsigned kAmbient = 0x1200;
constexpr unsigned kDiffuse = 0x1201;
constexpr unsigned kSpecular = 0x1202;
constexpr unsigned kPosition = 0x1203;
constexpr unsigned kShininess = 0x1601;
constexpr unsigned kAmbientAndDiffuse = 0x1602;
constexpr unsigned kModelView = 0x1700;
constexpr unsigned kProjection = 0x1701;
constexpr unsigned kRgb = 0x1907;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kModulate = 0x2100;
constexpr unsigned kTextureEnvMode = 0x2200;
constexpr unsigned kTextureEnv = 0x2300;
constexpr unsigned kLinear = 0x2601;
constexpr unsigned kTextureMagFilter = 0x2800;
constexpr unsigned kTextureMinFilter = 0x2801;
constexpr unsigned kTextureWrapS = 0x2802;
constexpr unsigned kTextureWrapT = 0x2803;
constexpr unsigned kClamp = 0x2900;
constexpr unsigned kLight0 = 0x4000;
constexpr unsigned kBgr = 0x80E0;
constexpr unsigned kBgra = 0x80E1;
constexpr unsigned kNormalize = 0x0BA1;
constexpr unsigned kReplace = 0x1E01;
}  // namespace gl

class GlApi {
public:
    virtual ~GlApi() = default;

    virtual void ClearColor(double r, double g, double b, double a) = 0;
    virtual void Clear(unsigned mask) = 0;
    virtual void Enable(unsigned cap) = 0;
    virtual void Disable(unsigned cap) = 0;
    virtual bool IsEnabled(unsigned cap) = 0;
    virtual void DepthFunc(unsigned func) = 0;
    virtual void FrontFace(unsigned mode) = 0;
    virtual void CullFace(unsigned mode) = 0;
    virtual void BlendFunc(unsigned source, unsigned destination) = 0;
    // GL reads four floats for the ambient, diffuse, specular and position names, and transforms a
    // position by the modelview matrix in force at the call.
    virtual void Light(unsigned light, unsigned name, const float* values) = 0;
    virtual void LightModel(unsigned name, int value) = 0;
    virtual void Material(unsigned face, unsigned name, const float* values) = 0;
    // A literal 0 fits this overload and the pointer one equally well and does not compile; write
    // 0.0f.
    virtual void Material(unsigned face, unsigned name, float value) = 0;
    virtual void ColorMaterial(unsigned face, unsigned mode) = 0;
    virtual void Fog(unsigned name, const float* values) = 0;
    virtual void Fog(unsigned name, float value) = 0;
    virtual int GetInteger(unsigned name) = 0;

    // GL's default unpack alignment is 4: a 3-pixel RGB row of 9 bytes would then be read as 12.
    virtual void PixelStore(unsigned name, int value) = 0;
    virtual void GenTextures(int count, unsigned* names) = 0;
    virtual void DeleteTextures(int count, const unsigned* names) = 0;
    virtual void BindTexture(unsigned target, unsigned name) = 0;
    virtual void TexParameter(unsigned target, unsigned name, int value) = 0;
    virtual void TexEnv(unsigned target, unsigned name, int value) = 0;
    virtual void TexImage2D(unsigned target, int level, int components, int width, int height, unsigned format,
                            unsigned type, const void* pixels) = 0;
    // Replaces part of an image that TexImage2D has already defined; the rectangle must lie inside
    // it.
    virtual void TexSubImage2D(unsigned target, int level, int x, int y, int width, int height, unsigned format,
                               unsigned type, const void* pixels) = 0;

    // The point goes through the current matrices. If it is clipped, the raster position turns
    // invalid and the Bitmap calls after it draw nothing.
    virtual void RasterPos(double x, double y, double z) = 0;
    // The origin is subtracted from the raster position to place the lower-left corner; afterwards
    // the position moves by xMove and yMove pixels, y upwards. A run of calls can thus lay out
    // text after a single RasterPos.
    virtual void Bitmap(int width, int height, float xOrigin, float yOrigin, float xMove, float yMove,
                        const uint8_t* bits) = 0;

    virtual void Viewport(int x, int y, int width, int height) = 0;
    virtual void MatrixMode(unsigned mode) = 0;
    virtual void LoadIdentity() = 0;
    // Multiplies the current matrix instead of replacing it, so LoadIdentity comes first. The
    // angle is in degrees and zNear must be above 0.
    virtual void Perspective(double fovY, double aspect, double zNear, double zFar) = 0;
    virtual void Ortho(double left, double right, double bottom, double top, double zNear, double zFar) = 0;
    virtual void LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                        double upX, double upY, double upZ) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    // Transforms multiply from the right: the one issued last acts on the vertices first.
    virtual void Translate(double x, double y, double z) = 0;
    virtual void Rotate(double angle, double x, double y, double z) = 0;
    virtual void Scale(double x, double y, double z) = 0;

    // With kQuads each four vertices make one face; state changes such as BindTexture are not
    // allowed until End.
    virtual void Begin(unsigned mode) = 0;
    virtual void End() = 0;
    virtual void Color(double r, double g, double b, double a) = 0;
    virtual void Normal(double x, double y, double z) = 0;
    virtual void TexCoord(double s, double t) = 0;
    virtual void Vertex(double x, double y, double z) = 0;

    virtual void SwapBuffers() = 0;
    virtual void Finish() = 0;
    virtual void Flush() = 0;
};
