#pragma once
// Little-endian field access for the library's fixed-layout files. Every stored
// structure is serialised field by field through these, never copied as a block,
// so the layouts hold whatever the compiler does with padding or byte order.
#include <cstdint>
#include <cstring>

namespace le {

inline void PutU8(uint8_t* at, uint8_t v) { at[0] = v; }

inline void PutU16(uint8_t* at, uint16_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

inline void PutU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

inline void PutU64(uint8_t* at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

inline void PutI32(uint8_t* at, int32_t v) { PutU32(at, uint32_t(v)); }
inline void PutI64(uint8_t* at, int64_t v) { PutU64(at, uint64_t(v)); }

inline void PutF32(uint8_t* at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(at, bits);
}

inline uint8_t GetU8(const uint8_t* at) { return at[0]; }
inline uint16_t GetU16(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }

inline uint32_t GetU32(const uint8_t* at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | at[i];
    return v;
}

inline uint64_t GetU64(const uint8_t* at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | at[i];
    return v;
}

inline int32_t GetI32(const uint8_t* at) { return int32_t(GetU32(at)); }
inline int64_t GetI64(const uint8_t* at) { return int64_t(GetU64(at)); }

inline float GetF32(const uint8_t* at)
{
    uint32_t bits = GetU32(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace le
