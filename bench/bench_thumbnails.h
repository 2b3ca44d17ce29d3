#pragma once
// Thumbnails for benchmark libraries: noisy enough that their JPEG size and decode
// time resemble real captures, reproducible from the generator's seed.
#include "image/lorix_image.h"

#include <QByteArray>

#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint8_t> NoisyJpeg(std::mt19937& random)
{
    LorixImage image(128, 128);
    std::uniform_int_distribution<int> noise(0, 60);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.SetPixel(x, y, RgbColor{uint8_t(noise(random) * 2), uint8_t(x + noise(random)), uint8_t(y * 2)});
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 60);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
