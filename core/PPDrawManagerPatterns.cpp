// The pattern effects 7 to 15: one byte per pixel into the palette image, from ramps over the
// rows (counted from the bottom edge) and columns, with noise from the process's ordinary
// random generator. Every sum wraps modulo 256, as a byte does.
#include "core/PPDrawManager.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// One channel of a colour mixed from two: (a x (128 - i) + b x i) / 128.
BYTE MixChannel(BYTE a, BYTE b, int i)
{
    return static_cast<BYTE>((a * (128 - i) + b * i) / 128);
}

// k x 255 / n - 127: from -127 at k = 0 to 128 at k = n.
long long Ramp(long long k, long long n)
{
    return k * 255 / n - 127;
}

long long Cube(long long v)
{
    return v * v * v / 16384;
}

// A random number 0-32767 scaled to 0..n as r / (32767 / n); past 32767 the divisor would be
// 0, so wider images scale in 64 bits instead.
int ScaledRandom(int n)
{
    const int r = std::rand();
    const int divisor = 32767 / n;
    return divisor > 0 ? r / divisor : static_cast<int>(static_cast<long long>(r) * n / 32767);
}

// The noise divisor: 32767 / (2g), or 32767 for a granularity of 0.
int NoiseDivisor(int g)
{
    return g ? 32767 / (2 * g) : 32767;
}
}

void CPPDrawManager::MakeRampPalette(COLORREF begin, COLORREF mid, COLORREF end, BYTE blend)
{
    for (int i = 0; i <= 128; ++i)
        m_dib.SetPaletteIndex(i, MixChannel(GetRValue(end), GetRValue(mid), i), MixChannel(GetGValue(end), GetGValue(mid), i),
                              MixChannel(GetBValue(end), GetBValue(mid), i));
    for (int i = 1; i <= 128; ++i)
        m_dib.SetPaletteIndex(127 + i, MixChannel(GetRValue(mid), GetRValue(begin), i),
                              MixChannel(GetGValue(mid), GetGValue(begin), i), MixChannel(GetBValue(mid), GetBValue(begin), i));
    m_dib.BlendPalette(begin, std::min<int>(blend, 100));
}

void CPPDrawManager::FillPattern(int effect, int width, int height, BYTE granularity)
{
    const int g = granularity;
    const int m = 255 - 2 * g;
    const int d = NoiseDivisor(g);
    auto noise = [d, g]() { return std::rand() / d - g; };
    switch (effect)
    {
    case EffectDiagonalShade:
        FillDiagonalShade(width, height, g);
        return;
    case EffectHardBump:
        FillHardBump(width, height, g);
        return;
    case EffectMetal:
        FillMetal(width, height, g);
        return;
    default:
        break;
    }
    BYTE* bits = m_dib.GetBits();
    const int lineWidth = m_dib.GetLineWidth();
    for (int i = 0; i < height; ++i)
    {
        BYTE* row = bits + static_cast<size_t>(i) * lineWidth;
        for (int j = 0; j < width; ++j)
        {
            long long value = 0;
            switch (effect)
            {
            case EffectNoise:
                value = 128 + noise();
                break;
            case EffectHShade:
                value = g + static_cast<long long>(m) * i / height + noise();
                break;
            case EffectVShade:
                value = g + static_cast<long long>(m) * (width - j) / width + noise();
                break;
            case EffectHBump:
                value = Cube(Ramp(i, height)) * (128 - g) / 128 + 128 + noise();
                break;
            case EffectVBump:
                value = Cube(Ramp(width - j, width)) * (128 - g) / 128 + 128 + noise();
                break;
            case EffectSoftBump:
            {
                const long long v = (Cube(Ramp(i, height)) + Cube(Ramp(width - j, width))) * (128 - g) / 128 + 128;
                value = std::clamp<long long>(v, g, 255 - g) + noise();
                break;
            }
            default:
                break;
            }
            row[j] = static_cast<BYTE>(value);
        }
    }
}

void CPPDrawManager::FillDiagonalShade(int width, int height, int g)
{
    const int half = (255 - 2 * g) / 2;
    const int divisor = NoiseDivisor(g);
    BYTE* bits = m_dib.GetBits();
    // Row i counts from the bottom edge, which is also the first row stored.
    for (int i = 0; i < height; ++i)
    {
        BYTE* row = bits + static_cast<size_t>(i) * m_dib.GetLineWidth();
        const long long vertical = g + static_cast<long long>(half) * i / height;
        for (int j = 0; j < width; ++j)
        {
            const int noise = std::rand() / divisor - g;
            row[j] = static_cast<BYTE>(vertical + static_cast<long long>(half) * (width - j) / width + noise);
        }
    }
}

void CPPDrawManager::FillHardBump(int width, int height, int g)
{
    const int d = NoiseDivisor(g);
    BYTE* bits = m_dib.GetBits();
    const int lineWidth = m_dib.GetLineWidth();
    for (int i = 0; i < height; ++i)
    {
        BYTE* row = bits + static_cast<size_t>(i) * lineWidth;
        const long long base = Cube(Ramp(i, height)) * (128 - 2 * g) / 128 + 128;
        for (int j = 0; j < width; ++j)
            row[j] = static_cast<BYTE>(base + std::rand() / d - g);
    }
    // The bevels need a height of 2 (q) and a width of 6 (o); below that only the noise.
    const long long o = std::min(width / 6, 16);
    const long long q = static_cast<long long>(height) * height / 4;
    for (int i = 0; i < height; ++i)
    {
        BYTE* row = bits + static_cast<size_t>(i) * lineWidth;
        const long long di = i - height / 2;
        for (int j = 0; j < width; ++j)
        {
            long long value = row[j];
            if (o > 0 && q > 0)
            {
                const long long dj = j - width / 2;
                const long long t = (width / 2 - o) + di * di * o / q;
                if (t < dj)
                    value = g + (width - j) * 128 / o;
                else if (dj + t < 0)
                    value = (255 - g) - j * 128 / o;
            }
            row[j] = static_cast<BYTE>(value + std::rand() / d - g);
        }
    }
}

void CPPDrawManager::FillMetal(int width, int height, int g)
{
    m_dib.Clear(0);
    const int shortest = std::min(width, height);
    for (int stroke = 0; stroke < 200; ++stroke)
    {
        const int x0 = ScaledRandom(width);
        const int y0 = ScaledRandom(height);
        const int length = ScaledRandom(shortest);
        const BYTE value = static_cast<BYTE>(std::rand() / 819);
        for (int k = 0; k < length / 2; ++k)
        {
            if (x0 - k > 0 && y0 + k < height)
                m_dib.SetPixelIndex(x0 - k, y0 + k, value);
            if (x0 + k < width && y0 - k > 0)
                m_dib.SetPixelIndex(width - x0 + k, y0 - k, value);
        }
    }
    const long long p = (255 - 2 * g - 40) / 2;
    const int d = NoiseDivisor(g);
    BYTE* bits = m_dib.GetBits();
    const int lineWidth = m_dib.GetLineWidth();
    for (int i = 0; i < height; ++i)
    {
        BYTE* row = bits + static_cast<size_t>(i) * lineWidth;
        for (int j = 0; j < width; ++j)
            row[j] = static_cast<BYTE>(row[j] + p * i / height + p * (width - j) / width + std::rand() / d);
    }
}
