#pragma once
// The picture window's OpenGL renderer: its fixed lighting and blending state, the
// texture-size rule and the four textures. The renderer is switched off at start-up
// and nothing switches it on; the code stands ready for it.
#include <array>
#include <cstddef>

class GlApi;
class TextBitmap;

enum TextureSlot { TEX_THUMBNAIL = 0, TEX_ONEPIC1 = 1, TEX_ONEPIC2 = 2, TEX_KANJI = 3 };

// The card's limit, shifted down by the shift count when the user asked for
// smaller textures, and never above 2048.
int TextureSizeFor(int maxTextureSize, int smallerTextures, int shift);

class TextureSet {
public:
    static constexpr int kCount = 4;

    TextureSet() = default;
    ~TextureSet();
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;

    // Slots 1 and 2 are n x n, the text slot width x height; slot 0 stays bound.
    void Create(GlApi& gl, int n, int width, int height);
    unsigned Name(int slot) const { return m_names[static_cast<size_t>(slot)]; }

private:
    GlApi* m_gl = nullptr;  // set by Create; the names exist only after it
    std::array<unsigned, kCount> m_names{};
};

// The state every frame of the renderer starts from, then the textures at the size
// the card and the settings allow; returns that size. The text bitmap takes it as
// its width, 64 pixels as its height.
int SetUpRenderer(GlApi& gl, int smallerTextures, int shift, TextureSet& textures, TextBitmap& textBitmap);
