/*
 * Stands in for OpenGL by appending each drawing or state call to one list, in order, and drawing
 * nothing. The overrides that return nothing end in Add, while the queries IsEnabled and
 * GetInteger answer from members held here and leave no entry. Enable and Disable also keep a set
 * up to date, and GenTextures hands out names from a counter, so code that reads state back gets
 * consistent answers. A test runs drawing code against the object, then reads the list directly or
 * through Named.
 */
#pragma once
// A GlApi that keeps every call, for tests of the renderer's drawing logic.
#include "picture_view/gl_api.h"

#include <set>
#include <string>
#include <vector>

// Arguments of all numeric types are widened to double so that one vector fits every signature.
// Overloads share a name and differ only in length: the vector form of Material logs six values,
// the scalar form three.
struct GlCall {
    std::string name;
    std::vector<double> args;
    // Holds just the caller's pointer, for texture and bitmap uploads. The pixels are not copied,
    // so read through it only while the caller's buffer is alive.
    const void* data = nullptr;
};

class RecordingGl : public GlApi {
public:
    std::vector<GlCall> calls;
    // Starts empty, so every capability reads as off until Enable is called.
    std::set<unsigned> enabled;
    // Public so that a test can lower the limit before the code under test asks for it.
    int maxTextureSize = 8192;
    // Starts at 1 because OpenGL reserves name 0 for the default texture.
    unsigned nextTexture = 1;

    // Returns copies in call order, which stay valid while more calls are logged. The order
    // relative to calls of other names is lost, so check that on the full list.
    std::vector<GlCall> Named(const std::string& name) const
    {
        std::vector<GlCall> found;
        for (const GlCall& call : calls) {
            if (call.name == name)
                found.push_back(call);
        }
        return found;
    }

    void ClearColor(double r, double g, double b, double a) override { Add("ClearColor", {r, g, b, a}); }
    void Clear(unsigned mask) override { Add("Clear", {double(mask)}); }
    // A repeated Enable logs again but leaves the set as it was, so one Disable turns the
    // capability off, as in OpenGL.
    void Enable(unsigned cap) override { enabled.insert(cap); Add("Enable", {double(cap)}); }
    void Disable(unsigned cap) override { enabled.erase(cap); Add("Disable", {double(cap)}); }
    bool IsEnabled(unsigned cap) override { return enabled.count(cap) != 0; }
    void DepthFunc(unsigned func) override { Add("DepthFunc", {double(func)}); }
    void FrontFace(unsigned mode) override { Add("FrontFace", {double(mode)}); }
    void CullFace(unsigned mode) override { Add("CullFace", {double(mode)}); }
    void BlendFunc(unsigned s, unsigned d) override { Add("BlendFunc", {double(s), double(d)}); }
    void Light(unsigned light, unsigned name, const float* v) override
    {
        // Four floats are read whatever the name, so the caller must pass at least four even for a
        // parameter that needs fewer.
        Add("Light", {double(light), double(name), v[0], v[1], v[2], v[3]});
    }
    void LightModel(unsigned name, int value) override { Add("LightModel", {double(name), double(value)}); }
    void Material(unsigned face, unsigned name, const float* v) override
    {
        Add("Material", {double(face), double(name), v[0], v[1], v[2], v[3]});
    }
    void Material(unsigned face, unsigned name, float value) override
    {
        Add("Material", {double(face), double(name), value});
    }
    void ColorMaterial(unsigned face, unsigned mode) override { Add("ColorMaterial", {double(face), double(mode)}); }
    void Fog(unsigned name, const float* v) override { Add("Fog", {double(name), v[0], v[1], v[2], v[3]}); }
    void Fog(unsigned name, float value) override { Add("Fog", {double(name), value}); }
    // Any name other than the texture limit gives 0.
    int GetInteger(unsigned name) override { return name == gl::kMaxTextureSize ? maxTextureSize : 0; }
    void PixelStore(unsigned name, int value) override { Add("PixelStore", {double(name), double(value)}); }
    void GenTextures(int count, unsigned* names) override
    {
        // Names run on and are not reused after deletion: a first call for 3 gives 1, 2, 3. The
        // log keeps only the count.
        for (int i = 0; i < count; ++i)
            names[i] = nextTexture++;
        Add("GenTextures", {double(count)});
    }
    void DeleteTextures(int count, const unsigned* names) override
    {
        std::vector<double> args;
        // Here the names themselves are logged, so a test can match them against earlier binds.
        for (int i = 0; i < count; ++i)
            args.push_back(names[i]);
        Add("DeleteTextures", args);
    }
    void BindTexture(unsigned target, unsigned name) override { Add("BindTexture", {double(target), double(name)}); }
    void TexParameter(unsigned target, unsigned name, int value) override
    {
        Add("TexParameter", {double(target), double(name), double(value)});
    }
    void TexEnv(unsigned target, unsigned name, int value) override
    {
        Add("TexEnv", {double(target), double(name), double(value)});
    }
    void TexImage2D(unsigned, int level, int components, int width, int height, unsigned format, unsigned,
                    const void* pixels) override
    {
        // The target and the last unsigned argument are not logged. Width and height sit at
        // positions 2 and 3, the same places as in TexSubImage2D.
        Add("TexImage2D", {double(level), double(components), double(width), double(height), double(format)}, pixels);
    }
    void TexSubImage2D(unsigned, int, int x, int y, int width, int height, unsigned format, unsigned,
                       const void* pixels) override
    {
        Add("TexSubImage2D", {double(x), double(y), double(width), double(height), double(format)}, pixels);
    }
    void RasterPos(double x, double y, double z) override { Add("RasterPos", {x, y, z}); }
    void Bitmap(int width, int height, float xOrigin, float yOrigin, float xMove, float yMove,
                const uint8_t* bits) override
    {
        Add("Bitmap", {double(width), double(height), xOrigin, yOrigin, xMove, yMove}, bits);
    }
    void Viewport(int x, int y, int width, int height) override
    {
        Add("Viewport", {double(x), double(y), double(width), double(height)});
    }
    void MatrixMode(unsigned mode) override { Add("MatrixMode", {double(mode)}); }
    void LoadIdentity() override { Add("LoadIdentity", {}); }
    void Perspective(double fovY, double aspect, double zNear, double zFar) override
    {
        Add("Perspective", {fovY, aspect, zNear, zFar});
    }
    void Ortho(double l, double r, double b, double t, double n, double f) override { Add("Ortho", {l, r, b, t, n, f}); }
    void LookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                double uz) override
    {
        Add("LookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
    }
    // No matrix stack is kept, so a balance of pushes and pops shows only by counting the entries.
    void PushMatrix() override { Add("PushMatrix", {}); }
    void PopMatrix() override { Add("PopMatrix", {}); }
    void Translate(double x, double y, double z) override { Add("Translate", {x, y, z}); }
    void Rotate(double angle, double x, double y, double z) override { Add("Rotate", {angle, x, y, z}); }
    void Scale(double x, double y, double z) override { Add("Scale", {x, y, z}); }
    void Begin(unsigned mode) override { Add("Begin", {double(mode)}); }
    void End() override { Add("End", {}); }
    void Color(double r, double g, double b, double a) override { Add("Color", {r, g, b, a}); }
    void Normal(double x, double y, double z) override { Add("Normal", {x, y, z}); }
    void TexCoord(double s, double t) override { Add("TexCoord", {s, t}); }
    void Vertex(double x, double y, double z) override { Add("Vertex", {x, y, z}); }
    void SwapBuffers() override { Add("SwapBuffers", {}); }
    void Finish() override { Add("Finish", {}); }
    void Flush() override { Add("Flush", {}); }

private:
    void Add(const char* name, std::vector<double> args, const void* data = nullptr)
    {
        calls.push_back({name, std::move(args), data});
    }
};
