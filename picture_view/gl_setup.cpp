/*
 * Brings a GL context into the renderer's fixed state, works out the texture side and creates the
 * textures. SetUpRenderer drives it: it sets the state, passes the card's limit through
 * TextureSizeFor, and gives the result to both TextureSet::Create and the text bitmap. The
 * TextureSet keeps a pointer to the GlApi for its destructor, so the GlApi must outlive it.
 */
#include "picture_view/gl_setup.h"

#include "picture_view/gl_api.h"
#include "picture_view/text_bitmap.h"

#include <vector>

namespace {

struct SlotFormat {
    int components;
    unsigned format;
    int bytesPerPixel;
};

constexpr SlotFormat kRgb{3, gl::kRgb, 3};
constexpr SlotFormat kRgba{4, gl::kRgba, 4};

void DefineTexture(GlApi& gl, const SlotFormat& slot, int width, int height)
{
    // The contents do not matter: every use uploads its pixels over them.
    const std::vector<uint8_t> scratch(static_cast<size_t>(width) * height * slot.bytesPerPixel);
    // The buffer holds rows without padding, which matches what GL reads because Create sets the
    // unpack alignment to 1 first.
    gl.TexImage2D(gl::kTexture2D, 0, slot.components, width, height, slot.format, gl::kUnsignedByte, scratch.data());
}

}  // namespace

// With a limit of 4096 and a shift of 2 the result is 1024; without the shift it is 2048. The mask
// keeps the shift count within 0..31, as a wider shift of a 32-bit int is undefined.
int TextureSizeFor(int maxTextureSize, int smallerTextures, int shift)
{
    int n = maxTextureSize;
    if (smallerTextures)
        n >>= (shift & 31);
    return n >= 2049 ? 2048 : n;
}

TextureSet::~TextureSet()
{
    // Without Create there are no names to delete and no GL to call.
    if (m_gl)
        m_gl->DeleteTextures(kCount, m_names.data());
}

void TextureSet::Create(GlApi& gl, int n, int width, int height)
{
    m_gl = &gl;
    gl.PixelStore(gl::kUnpackAlignment, 1);
    gl.GenTextures(kCount, m_names.data());
    for (int slot = 0; slot < kCount; ++slot) {
        gl.BindTexture(gl::kTexture2D, Name(slot));
        gl.TexParameter(gl::kTexture2D, gl::kTextureWrapS, gl::kClamp);
        gl.TexParameter(gl::kTexture2D, gl::kTextureWrapT, gl::kClamp);
        gl.TexParameter(gl::kTexture2D, gl::kTextureMagFilter, gl::kLinear);
        // GL's default minifying filter expects mipmaps; with only level 0 defined, the texture
        // would be incomplete and not be applied.
        gl.TexParameter(gl::kTexture2D, gl::kTextureMinFilter, gl::kLinear);
        // The environment belongs to the texture unit: it stays GL_MODULATE after the loop.
        if (slot == TEX_THUMBNAIL)
            gl.TexEnv(gl::kTextureEnv, gl::kTextureEnvMode, gl::kReplace);
        if (slot == TEX_ONEPIC2)
            gl.TexEnv(gl::kTextureEnv, gl::kTextureEnvMode, gl::kModulate);
        switch (slot) {
        case TEX_THUMBNAIL: DefineTexture(gl, kRgb, 128, 128); break;
        case TEX_KANJI: DefineTexture(gl, kRgba, width, height); break;
        default: DefineTexture(gl, kRgb, n, n); break;
        }
    }
    // The loop ends with the text slot bound, so slot 0 has to be bound again.
    gl.BindTexture(gl::kTexture2D, Name(TEX_THUMBNAIL));
}

int SetUpRenderer(GlApi& gl, int smallerTextures, int shift, TextureSet& textures, TextBitmap& textBitmap)
{
    static constexpr float kWhite[] = {1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kLightPosition[] = {0.0f, 0.2f, 1.0f, 0.0f};  // directional
    static constexpr float kAmbient[] = {0.1f, 0.1f, 0.1f, 1.0f};
    gl.ClearColor(0.9, 0.9, 0.9, 1.0);
    gl.Enable(gl::kDepthTest);
    gl.DepthFunc(gl::kLequal);
    gl.Enable(gl::kLighting);
    gl.Enable(gl::kLight0);
    // Faces wound clockwise on the screen are the front ones; with back faces culled, a quad
    // issued counter-clockwise disappears.
    gl.FrontFace(gl::kCw);
    gl.CullFace(gl::kBack);
    gl.Enable(gl::kCullFace);
    gl.Light(gl::kLight0, gl::kDiffuse, kWhite);
    gl.LightModel(gl::kLightModelTwoSide, 1);
    // Scaling in the modelview matrix also changes the length of normals, which would alter the
    // brightness.
    gl.Enable(gl::kNormalize);
    gl.Light(gl::kLight0, gl::kPosition, kLightPosition);
    gl.Light(gl::kLight0, gl::kAmbient, kAmbient);
    // The tracked properties are chosen before tracking is enabled, so that Color does not write
    // to others in between. Specular stays as set below.
    gl.ColorMaterial(gl::kFront, gl::kAmbientAndDiffuse);
    gl.Enable(gl::kColorMaterial);
    gl.Material(gl::kFront, gl::kSpecular, kWhite);
    gl.Material(gl::kFront, gl::kShininess, 64.0f);
    // Sets the blend factors only; blending itself is not enabled here.
    gl.BlendFunc(gl::kSrcAlpha, gl::kOneMinusSrcAlpha);

    const int size = TextureSizeFor(gl.GetInteger(gl::kMaxTextureSize), smallerTextures, shift);
    textBitmap.width = size;
    textBitmap.height = 64;
    textures.Create(gl, size, size, 64);
    textBitmap.Allocate();

    gl.Clear(gl::kColorBufferBit | gl::kDepthBufferBit);
    gl.SwapBuffers();
    return size;
}
