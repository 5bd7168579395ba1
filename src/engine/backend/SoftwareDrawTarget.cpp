#include "engine/backend/SoftwareDrawTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define FS_BLEND_AVX2 1
#endif


namespace engine {

struct SoftwareDrawTarget::SoftPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

namespace {

// a * b / 255, rounded.
inline std::uint32_t Mul(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Straight-alpha "over" of an opaque-colour source with alpha a (1..254) onto d.
inline std::uint32_t Blend(std::uint32_t d, std::uint32_t rgb, std::uint32_t a) {
    std::uint32_t inv = 255 - a;
    std::uint32_t rb = (((rgb & 0xFF00FF) * a + (d & 0xFF00FF) * inv + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t g = (((rgb & 0x00FF00) * a + (d & 0x00FF00) * inv + 0x008000) >> 8) & 0x00FF00;
    std::uint32_t da = a + Mul(d >> 24, inv);
    return (da << 24) | rb | g;
}

// The source colour of a texel under a tint, and its alpha.
inline std::uint32_t Tinted(std::uint32_t s, SDL_Color c, std::uint32_t& alpha) {
    alpha = Mul(s >> 24, c.a);
    if (c.r == 255 && c.g == 255 && c.b == 255) return s & 0xFFFFFF;
    return (Mul((s >> 16) & 255, c.r) << 16) | (Mul((s >> 8) & 255, c.g) << 8) | Mul(s & 255, c.b);
}

inline void Put(std::uint32_t& d, std::uint32_t rgb, std::uint32_t a) {
    if (a == 0) return;
    d = a == 255 ? (0xFF000000u | rgb) : Blend(d, rgb, a);
}

// "Over" onto a destination that may itself be transparent (a layer): the colours are weighed
// by both alphas, so a half-transparent edge drawn onto nothing keeps its colour.
inline void PutOver(std::uint32_t& d, std::uint32_t rgb, std::uint32_t a) {
    if (a == 0) return;
    std::uint32_t da = d >> 24;
    if (a == 255 || da == 0) {
        d = (a << 24) | rgb;
        return;
    }
    if (da == 255) {
        d = Blend(d, rgb, a);
        return;
    }
    std::uint32_t dw = Mul(da, 255 - a);  // what shows of the destination
    std::uint32_t outA = a + dw;
    auto ch = [&](int shift) {
        std::uint32_t s = (rgb >> shift) & 255, t = (d >> shift) & 255;
        return ((s * a + t * dw + outA / 2) / outA) << shift;
    };
    d = (outA << 24) | ch(16) | ch(8) | ch(0);
}

// The pixel a texel becomes under a tint: Tinted()'s colour with its alpha.
inline std::uint32_t TintedPixel(std::uint32_t s, SDL_Color c) {
    std::uint32_t a = 0;
    std::uint32_t rgb = Tinted(s, c, a);
    return (a << 24) | rgb;
}

inline bool IsWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

#if defined(FS_BLEND_AVX2)
// Eight pixels at a time where the processor has AVX2 (asked once); the same arithmetic as
// the four-pixel and one-pixel forms, which finish what is left. Return how many were done.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#define FS_AVX2 __attribute__((target("avx2")))

// x / 255 rounded, for x up to 255 * 255.
FS_AVX2 inline __m256i Div255Avx2(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

FS_AVX2 inline __m256i TintLanesAvx2(SDL_Color c) {
    return _mm256_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
}

// Two pixels per 128-bit half in 16-bit lanes: the texel s tinted, over d.
FS_AVX2 inline __m256i SpanHalfAvx2(__m256i s16, __m256i d16, __m256i tint, bool tinted) {
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    if (tinted) s16 = Div255Avx2(_mm256_mullo_epi16(s16, tint));
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    s16 = _mm256_or_si256(_mm256_and_si256(s16, colourLanes), alphaLane);
    __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, inv)));
}

FS_AVX2 int BlendRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n, SDL_Color c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i tint = TintLanesAvx2(c);
    const bool tinted = !IsWhite(c);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i alphas = _mm256_srli_epi32(t, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)) == -1) continue;
        if (!tinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, opaque)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), t);
            continue;
        }
        __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i lo = SpanHalfAvx2(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(dst, zero), tint, tinted);
        __m256i hi = SpanHalfAvx2(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(dst, zero), tint, tinted);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// The tint on n pixels in place.
FS_AVX2 int TintAvx2(std::uint32_t* px, int n, SDL_Color c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = TintLanesAvx2(c);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i));
        __m256i lo = Div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), tint));
        __m256i hi = Div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), tint));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Texels src[cols[i]] (a row of width texels), eight at a time where they lie within eight side
// by side, as in a picture drawn larger: one load and a shuffle instead of eight loads.
FS_AVX2 int GatherNearAvx2(std::uint32_t* out, const std::uint32_t* src, int width, const int* cols, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const int base = std::min(cols[i], cols[i + 7]);
        __m256i offsets = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols + i)), _mm256_set1_epi32(base));
        __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(7)),
                                          _mm256_cmpgt_epi32(_mm256_setzero_si256(), offsets));
        if (base + 8 > width || !_mm256_testz_si256(outside, outside)) {
            for (int k = i; k < i + 8; ++k) out[k] = src[cols[k]];
            continue;
        }
        __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(near, offsets));
    }
    return i;
}

// Colour lanes: (s * a + d * inv + 128) >> 8, sourceTimesA holding s * a + 128. The alpha
// lane: a + d * inv / 255, rounded.
FS_AVX2 inline __m256i SolidHalfAvx2(__m256i d16, __m256i sourceTimesA, __m256i alpha, __m256i inv) {
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    __m256i scaled = _mm256_mullo_epi16(d16, inv);
    __m256i colour = _mm256_srli_epi16(_mm256_add_epi16(sourceTimesA, scaled), 8);
    __m256i t = _mm256_add_epi16(scaled, _mm256_set1_epi16(128));
    __m256i over = _mm256_add_epi16(alpha, _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8));
    return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, colour), _mm256_and_si256(alphaLanes, over));
}

FS_AVX2 int BlendSolidAvx2(std::uint32_t* d, int n, std::uint32_t rgb, std::uint32_t a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inv = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(a));
    const short r = static_cast<short>(((rgb >> 16) & 255) * a + 128), g = static_cast<short>(((rgb >> 8) & 255) * a + 128),
                b = static_cast<short>((rgb & 255) * a + 128);
    const __m256i source = _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i lo = SolidHalfAvx2(_mm256_unpacklo_epi8(dst, zero), source, alpha, inv);
        __m256i hi = SolidHalfAvx2(_mm256_unpackhi_epi8(dst, zero), source, alpha, inv);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#undef FS_AVX2
#endif

#if defined(__SSE2__)
// x / 255 rounded, for x up to 255 * 255: (x + 128) * 257 >> 16.
inline __m128i Div255(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }

// Four pixels each channel times the tint's, rounded.
inline __m128i Tint4(__m128i t, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), tint));
    __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), tint));
    return _mm_packus_epi16(lo, hi);
}
#endif

// Texels src[cols[i]] (a row of width texels) under the tint c, as TintedPixel() makes them,
// into out: a picture drawn larger repeats each of its rows, which is then gathered and tinted
// once.
inline void GatherTinted(std::uint32_t* out, const std::uint32_t* src, int width, const int* cols, int n, SDL_Color c) {
    int i = 0;
#if defined(FS_BLEND_AVX2)
    if (HasAvx2()) i = GatherNearAvx2(out, src, width, cols, n);
#endif
    // Plain loads: faster than the processor's gather instruction on some.
    for (; i < n; ++i) out[i] = src[cols[i]];
    if (IsWhite(c)) return;
    i = 0;
#if defined(FS_BLEND_AVX2)
    if (HasAvx2()) i = TintAvx2(out, n, c);
#endif
    for (; i < n; ++i) out[i] = TintedPixel(out[i], c);
}

// Blends n pixels s tinted by c onto d: each channel of the texel is multiplied by the tint's,
// then drawn over d with the resulting alpha.
inline void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, SDL_Color c) {
    int i = 0;
#if defined(FS_BLEND_AVX2)
    if (HasAvx2()) i = BlendRowAvx2(d, s, n, c);
#endif
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes (two pixels per register).
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
    const bool tinted = !IsWhite(c);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i opaqueAlpha = _mm_set1_epi32(255);
    auto half = [&](__m128i s16, __m128i d16) {
        if (tinted) s16 = Div255(_mm_mullo_epi16(s16, tint));
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        s16 = _mm_or_si128(_mm_and_si128(s16, colourLanes), alphaLane);
        __m128i inv = _mm_sub_epi16(full, a);
        return Div255(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, inv)));
    };
    for (; i + 4 <= n; i += 4) {
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Nothing to do where all four texels are clear (the space around glyph ink), a copy
        // where all four are opaque and untinted (the inside of a figure).
        __m128i alphas = _mm_srli_epi32(t, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, opaqueAlpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), t);
            continue;
        }
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = half(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(dst, zero));
        __m128i hi = half(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t t = s[i];
        if ((t >> 24) == 0) continue;
        std::uint32_t a = 0;
        std::uint32_t rgb = Tinted(t, c, a);
        Put(d[i], rgb, a);
    }
}

// A quad drawn larger than its picture repeats each texture row over several pixel rows: the
// row's texels are readied once (Premultiply) so that each pixel costs a multiply and an add
// (BlendPremultiplied), with BlendRow()'s arithmetic. For each pixel pre holds its four
// channels times its alpha, plus 128 (the alpha channel as 255 times it), and inv 255 - alpha.
#if defined(FS_BLEND_AVX2)
#define FS_AVX2 __attribute__((target("avx2")))
FS_AVX2 int PremultiplyAvx2(std::uint16_t* pre, std::uint8_t* inv, const std::uint32_t* texels, int n) {
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        __m256i s16 = _mm256_cvtepu8_epi16(t);
        __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
        s16 = _mm256_or_si256(_mm256_and_si256(s16, colourLanes), alphaLane);
        __m256i p = _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_set1_epi16(128));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pre + i * 4), p);
        // The four alphas' complements, one byte each.
        __m128i alphas = _mm_shuffle_epi8(t, _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 15, 11, 7, 3));
        std::uint32_t four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(alphas)) ^ 0xFFFFFFFFu;
        std::memcpy(inv + i, &four, 4);
    }
    return i;
}

// Four pixels d[at..at+3] in 16-bit lanes, blended.
FS_AVX2 inline __m256i PremultipliedFourAvx2(const std::uint32_t* d, const std::uint16_t* pre, const std::uint8_t* inv, int at) {
    // Each pixel's complement into its four lanes.
    const __m256i spread = _mm256_set_epi8(-1, 3, -1, 3, -1, 3, -1, 3, -1, 2, -1, 2, -1, 2, -1, 2,
                                           -1, 1, -1, 1, -1, 1, -1, 1, -1, 0, -1, 0, -1, 0, -1, 0);
    std::int32_t four = 0;
    std::memcpy(&four, inv + at, 4);
    __m256i w = _mm256_shuffle_epi8(_mm256_set1_epi32(four), spread);
    __m256i d16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at)));
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pre + at * 4));
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(d16, w), p), _mm256_set1_epi16(257));
}

FS_AVX2 int BlendPremultipliedAvx2(std::uint32_t* d, const std::uint16_t* pre, const std::uint8_t* inv, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Packing works within 128-bit halves: put the pixels back in order.
        __m256i packed = _mm256_packus_epi16(PremultipliedFourAvx2(d, pre, inv, i), PremultipliedFourAvx2(d, pre, inv, i + 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}
#undef FS_AVX2
#endif

#if defined(__SSE2__)
// n: a multiple of four.
inline void Premultiply(std::uint16_t* pre, std::uint8_t* inv, const std::uint32_t* texels, int n) {
    int i = 0;
#if defined(FS_BLEND_AVX2)
    if (HasAvx2()) i = PremultiplyAvx2(pre, inv, texels, n);
#endif
    for (; i < n; ++i) {
        std::uint32_t s = texels[i], a = s >> 24;
        for (int k = 0; k < 3; ++k) pre[i * 4 + k] = static_cast<std::uint16_t>(((s >> (8 * k)) & 255) * a + 128);
        pre[i * 4 + 3] = static_cast<std::uint16_t>(255 * a + 128);
        inv[i] = static_cast<std::uint8_t>(255 - a);
    }
}

// n: a multiple of four.
inline void BlendPremultiplied(std::uint32_t* d, const std::uint16_t* pre, const std::uint8_t* inv, int n) {
    int i = 0;
#if defined(FS_BLEND_AVX2)
    if (HasAvx2()) i = BlendPremultipliedAvx2(d, pre, inv, n);
#endif
    const __m128i zero = _mm_setzero_si128();
    const __m128i by257 = _mm_set1_epi16(257);
    auto two = [&](__m128i d16, int at) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pre + at * 4));
        __m128i w = _mm_set_epi16(inv[at + 1], inv[at + 1], inv[at + 1], inv[at + 1], inv[at], inv[at], inv[at], inv[at]);
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d16, w), p), by257);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = two(_mm_unpacklo_epi8(dst, zero), i);
        __m128i hi = two(_mm_unpackhi_epi8(dst, zero), i + 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
}
#endif

// PutOver() of n pixels s tinted by c onto d (a layer). Four at a time where each texel is
// clear (nothing drawn), opaque or over a clear pixel (taken as it is): a layer is mostly
// either; only four with a see-through texel over something drawn go one by one.
inline void PutOverRow(std::uint32_t* d, const std::uint32_t* s, int n, SDL_Color c) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i tint = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
    const bool tinted = !IsWhite(c);
    for (; i + 4 <= n; i += 4) {
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (tinted) t = Tint4(t, tint);
        __m128i alphas = _mm_srli_epi32(t, 24);
        __m128i keep = _mm_cmpeq_epi32(alphas, zero);
        if (_mm_movemask_epi8(keep) == 0xFFFF) continue;
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i take = _mm_or_si128(_mm_cmpeq_epi32(alphas, opaque), _mm_cmpeq_epi32(_mm_srli_epi32(dst, 24), zero));
        if (_mm_movemask_epi8(_mm_or_si128(keep, take)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(keep, dst), _mm_andnot_si128(keep, t)));
            continue;
        }
        alignas(16) std::uint32_t px[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(px), t);
        for (int k = 0; k < 4; ++k) PutOver(d[i + k], px[k] & 0xFFFFFF, px[k] >> 24);
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t alpha = 0;
        std::uint32_t col = Tinted(s[i], c, alpha);
        PutOver(d[i], col, alpha);
    }
}

// Blend() of one colour (alpha 1..254) over n pixels, with the same arithmetic, four pixels at
// a time where SSE2 is there: a full-screen translucent layer was the costliest thing drawn.
inline void BlendSolid(std::uint32_t* d, int n, std::uint32_t rgb, std::uint32_t a) {
    int i = 0;
#if defined(FS_BLEND_AVX2)
    if (HasAvx2()) i = BlendSolidAvx2(d, n, rgb, a);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto a16 = static_cast<short>(a);
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i round = _mm_set1_epi16(128);
    const __m128i alpha = _mm_set1_epi16(a16);
    // Colour lanes: (s * a + d * inv + 128) >> 8. The alpha lane: a + d * inv / 255, rounded.
    const short r = static_cast<short>(((rgb >> 16) & 255) * a + 128), g = static_cast<short>(((rgb >> 8) & 255) * a + 128),
                b = static_cast<short>((rgb & 255) * a + 128);
    const __m128i source = _mm_set_epi16(0, r, g, b, 0, r, g, b);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto half = [&](__m128i d16) {
        __m128i scaled = _mm_mullo_epi16(d16, inv);
        __m128i colour = _mm_srli_epi16(_mm_add_epi16(source, scaled), 8);
        __m128i t = _mm_add_epi16(scaled, round);
        __m128i over = _mm_add_epi16(alpha, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, over));
    };
    for (; i + 4 <= n; i += 4) {
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = half(_mm_unpacklo_epi8(dst, zero));
        __m128i hi = half(_mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) d[i] = Blend(d[i], rgb, a);
}

#if defined(__SSE2__)
// Put() of four tinted texels onto four pixels, with its arithmetic: a clear texel leaves the
// pixel, an opaque one replaces it, the rest blend.
inline __m128i Put4(__m128i dst, __m128i t) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i round = _mm_set1_epi16(128);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i scaled = _mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a));
        __m128i colour = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), scaled), round), 8);
        __m128i r = _mm_add_epi16(scaled, round);
        __m128i over = _mm_add_epi16(a, _mm_srli_epi16(_mm_add_epi16(r, _mm_srli_epi16(r, 8)), 8));
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, over));
    };
    __m128i blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(dst, zero)),
                                       half(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(dst, zero)));
    __m128i alphas = _mm_srli_epi32(t, 24);
    __m128i clear = _mm_cmpeq_epi32(alphas, zero);
    __m128i opaque = _mm_cmpeq_epi32(alphas, _mm_set1_epi32(255));
    __m128i out = _mm_or_si128(_mm_and_si128(opaque, t), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, out));
}
#endif

// First pixel whose centre is at or past the edge.
inline int PixelStart(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

}  // namespace

SoftwareDrawTarget::SoftwareDrawTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen picture: ") + SDL_GetError());
    rows_ = static_cast<std::uint32_t*>(surface_->pixels);
    stride_ = surface_->pitch / 4;
    width_ = surface_->w;
    height_ = surface_->h;
    SetClip(nullptr);
}

SoftwareDrawTarget::~SoftwareDrawTarget() { SDL_FreeSurface(surface_); }

int SoftwareDrawTarget::Width() const { return surface_->w; }
int SoftwareDrawTarget::Height() const { return surface_->h; }

std::uint32_t SoftwareDrawTarget::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the " +
                                std::to_string(surface_->w) + "x" + std::to_string(surface_->h) + " picture");
    }
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface_->pitch)[x];
}

void SoftwareDrawTarget::Clear(SDL_Color color) {
    clearColor_ = (static_cast<std::uint32_t>(color.a) << 24) | (static_cast<std::uint32_t>(color.r) << 16) |
                  (static_cast<std::uint32_t>(color.g) << 8) | color.b;
    clearPending_ = true;
}

void SoftwareDrawTarget::ApplyClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    auto* base = static_cast<std::uint8_t*>(surface_->pixels);
    for (int y = 0; y < surface_->h; ++y) {
        std::fill_n(reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface_->pitch), surface_->w, clearColor_);
    }
}

void SoftwareDrawTarget::SetClip(const SDL_Rect* clip) {
    SDL_Rect all = Bounds();
    if (!clip || !SDL_IntersectRect(clip, &all, &clip_)) clip_ = clip ? SDL_Rect{0, 0, 0, 0} : all;
}

DrawTarget::Picture* SoftwareDrawTarget::CreatePicture(int width, int height, const std::uint32_t* argb, int pitch) {
    if (width <= 0 || height <= 0 || !argb) return nullptr;
    auto* p = new SoftPicture;
    p->width = width;
    p->height = height;
    p->pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + static_cast<std::ptrdiff_t>(y) * pitch);
        std::memcpy(&p->pixels[static_cast<std::size_t>(y) * width], row, static_cast<std::size_t>(width) * 4);
    }
    return reinterpret_cast<Picture*>(p);
}

void SoftwareDrawTarget::DestroyPicture(Picture* picture) {
    if (picture && reinterpret_cast<SoftPicture*>(picture) == layer_) EndLayer();
    delete reinterpret_cast<SoftPicture*>(picture);
}

bool SoftwareDrawTarget::UpdatePicture(Picture* picture, int width, int height, int top, int rows, const std::uint32_t* argb,
                                       int pitch) {
    auto* p = reinterpret_cast<SoftPicture*>(picture);
    if (!p || !argb || p->width != width || p->height != height || top < 0 || rows <= 0 || rows > height - top) return false;
    for (int y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + static_cast<std::ptrdiff_t>(y) * pitch);
        std::memcpy(&p->pixels[static_cast<std::size_t>(top + y) * width], row, static_cast<std::size_t>(width) * 4);
    }
    return true;
}

DrawTarget::Picture* SoftwareDrawTarget::CreateLayer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* p = new SoftPicture;
    p->width = width;
    p->height = height;
    p->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return reinterpret_cast<Picture*>(p);
}

void SoftwareDrawTarget::BeginLayer(Picture* layer) {
    auto* p = reinterpret_cast<SoftPicture*>(layer);
    if (!p) return;
    if (layer_) EndLayer();
    ApplyClear();  // the picture under the layer is due its clear before anything else
    layer_ = p;
    layerFresh_ = true;
    screenClip_ = clip_;
    std::fill(p->pixels.begin(), p->pixels.end(), 0u);
    rows_ = p->pixels.data();
    stride_ = p->width;
    width_ = p->width;
    height_ = p->height;
    SetClip(nullptr);
}

void SoftwareDrawTarget::EndLayer() {
    if (!layer_) return;
    layer_ = nullptr;
    rows_ = static_cast<std::uint32_t*>(surface_->pixels);
    stride_ = surface_->pitch / 4;
    width_ = surface_->w;
    height_ = surface_->h;
    clip_ = screenClip_;
}

void SoftwareDrawTarget::DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) {
    const auto* p = reinterpret_cast<const SoftPicture*>(picture);
    // One colour per quad: corners of different colours are drawn in their average.
    int r = 0, g = 0, b = 0, a = 0;
    for (auto& vertex : v) {
        r += vertex.color.r;
        g += vertex.color.g;
        b += vertex.color.b;
        a += vertex.color.a;
    }
    SDL_Color c{static_cast<Uint8>((r + 2) / 4), static_cast<Uint8>((g + 2) / 4), static_cast<Uint8>((b + 2) / 4),
                static_cast<Uint8>((a + 2) / 4)};
    if (c.a == 0 || clip_.w <= 0 || clip_.h <= 0) return;
    bool upright = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                   v[1].position.y == v[2].position.y && v[0].position.y == v[3].position.y &&
                   v[0].uv.x == v[1].uv.x && v[2].uv.x == v[3].uv.x && v[1].uv.y == v[2].uv.y && v[0].uv.y == v[3].uv.y;
    if (clearPending_ && !layer_) {
        if (upright && opaque && c.a == 255 && CoversAll(v)) clearPending_ = false;
        else ApplyClear();
    }
    if (upright) DrawUpright(p, opaque, v, c);
    else DrawAffine(p, v, c);
    layerFresh_ = false;
}

bool SoftwareDrawTarget::CoversAll(const Vertex (&v)[4]) const {
    return clip_.x == 0 && clip_.y == 0 && clip_.w == surface_->w && clip_.h == surface_->h &&
           std::min(v[1].position.x, v[2].position.x) <= 0 && std::max(v[1].position.x, v[2].position.x) >= static_cast<float>(surface_->w) &&
           std::min(v[1].position.y, v[0].position.y) <= 0 && std::max(v[1].position.y, v[0].position.y) >= static_cast<float>(surface_->h);
}

// Where an upright quad lands in whole pixels, and how its texels step along x and y.
struct SoftwareDrawTarget::UprightMap {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    double u0 = 0, du = 0, v0 = 0, dv = 0;  // texel coordinates at the centre of pixel (x0, y0) and their steps

    UprightMap(const Vertex (&v)[4], const SDL_Rect& clip, const SoftPicture* p) {
        // Mirrored rectangles come with their edges swapped; sampling follows the texture coordinates.
        float left = v[1].position.x, right = v[2].position.x, top = v[1].position.y, bottom = v[0].position.y;
        float uLeft = v[1].uv.x, uRight = v[2].uv.x, vTop = v[1].uv.y, vBottom = v[0].uv.y;
        if (left > right) {
            std::swap(left, right);
            std::swap(uLeft, uRight);
        }
        if (top > bottom) {
            std::swap(top, bottom);
            std::swap(vTop, vBottom);
        }
        x0 = std::max(PixelStart(left), clip.x);
        x1 = std::min(PixelStart(right), clip.x + clip.w);
        y0 = std::max(PixelStart(top), clip.y);
        y1 = std::min(PixelStart(bottom), clip.y + clip.h);
        if (!p || Empty()) return;
        du = (static_cast<double>(uRight) - uLeft) * p->width / (static_cast<double>(right) - left);
        dv = (static_cast<double>(vBottom) - vTop) * p->height / (static_cast<double>(bottom) - top);
        u0 = uLeft * static_cast<double>(p->width) + (x0 + 0.5 - left) * du;
        v0 = vTop * static_cast<double>(p->height) + (y0 + 0.5 - top) * dv;
    }
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    int Column(int x, const SoftPicture* p) const {
        return std::clamp(static_cast<int>(std::floor(u0 + (x - x0) * du)), 0, p->width - 1);
    }
    const std::uint32_t* SourceRow(int y, const SoftPicture* p) const {
        int ty = std::clamp(static_cast<int>(std::floor(v0 + (y - y0) * dv)), 0, p->height - 1);
        return &p->pixels[static_cast<std::size_t>(ty) * p->width];
    }
};

void SoftwareDrawTarget::DrawUpright(const SoftPicture* p, bool opaque, const Vertex (&v)[4], SDL_Color c) {
    UprightMap m(v, clip_, p);
    if (m.Empty()) return;
    const int x0 = m.x0, x1 = m.x1, y0 = m.y0, y1 = m.y1;
    std::uint32_t rgb = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    if (!p) {
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* d = Row(y);
            if (c.a == 255) std::fill(d + x0, d + x1, 0xFF000000u | rgb);
            else if (layer_) for (int x = x0; x < x1; ++x) PutOver(d[x], rgb, c.a);
            else BlendSolid(d + x0, x1 - x0, rgb, c.a);
        }
        return;
    }
    // Texel columns once per quad.
    columns_.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) columns_[static_cast<std::size_t>(x - x0)] = m.Column(x, p);
    const int* cols = columns_.data();
    const int n = x1 - x0;
    bool contiguous = true;
    for (int i = 1; i < n && contiguous; ++i) contiguous = cols[i] == cols[i - 1] + 1;
    // Onto a layer that nothing was drawn into yet, "over" is a copy.
    bool copy = IsWhite(c) && (opaque || layerFresh_);
    layerFresh_ = false;
    // Texels not side by side are gathered (and tinted) once per texture row into texels_; when
    // texture rows repeat, blended through premultiplied_ (all but the last n % 4 pixels,
    // which BlendRow() does one by one).
    const int n4 = n & ~3;
#if defined(__SSE2__)
    const bool premultiplied = !contiguous && !copy && !layer_ && std::fabs(m.dv) < 1 && n4 > 0;
#else
    const bool premultiplied = false;
#endif
    if (!contiguous) texels_.resize(static_cast<std::size_t>(n));
    if (premultiplied) {
        premultiplied_.resize(static_cast<std::size_t>(n4) * 4);
        complements_.resize(static_cast<std::size_t>(n4));
    }
    const std::uint32_t* gathered = nullptr;  // the texture row in texels_
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* src = m.SourceRow(y, p);
        std::uint32_t* d = Row(y) + x0;
        const std::uint32_t* s = src + cols[0];
        SDL_Color tint = c;
        if (!contiguous) {
            if (src != gathered) {
                GatherTinted(texels_.data(), src, p->width, cols, n, c);
#if defined(__SSE2__)
                if (premultiplied) Premultiply(premultiplied_.data(), complements_.data(), texels_.data(), n4);
#endif
            }
            gathered = src;
            s = texels_.data();
            tint = {255, 255, 255, 255};
        }
        if (copy) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
        } else if (layer_) {
            PutOverRow(d, s, n, tint);
        } else if (premultiplied) {
#if defined(__SSE2__)
            BlendPremultiplied(d, premultiplied_.data(), complements_.data(), n4);
#endif
            BlendRow(d + n4, s + n4, n - n4, tint);
        } else {
            BlendRow(d, s, n, tint);
        }
    }
}

void SoftwareDrawTarget::DrawAffine(const SoftPicture* p, const Vertex (&v)[4], SDL_Color c) {
    // The quad as a parallelogram from its top-left corner: point = tl + s * (tr - tl) + t * (bl - tl).
    Vec2 o = v[1].position;
    Vec2 ex = v[2].position - o;
    Vec2 ey = v[0].position - o;
    float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-6f) return;  // edge-on: nothing to see
    float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
    for (auto& vertex : v) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    int x0 = std::max(PixelStart(minX), clip_.x);
    int x1 = std::min(PixelStart(maxX), clip_.x + clip_.w);
    int y0 = std::max(PixelStart(minY), clip_.y);
    int y1 = std::min(PixelStart(maxY), clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1) return;
    // Inverse of [ex ey]: s and t step linearly along x and y.
    float sx = ey.y / det, sy = -ey.x / det;
    float tx = -ex.y / det, ty = ex.x / det;
    Vec2 uvO = v[1].uv, uvS = v[2].uv - v[1].uv, uvT = v[0].uv - v[1].uv;
    std::uint32_t rgb = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* d = Row(y);
        float py = y + 0.5f - o.y;
        int x = x0;
#if defined(__SSE2__)
        // Four pixels at a time with the same float steps as one at a time: the same texels.
        if (p && !layer_) {
            const __m128 half = _mm_set1_ps(0.5f), ox = _mm_set1_ps(o.x), zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
            const __m128 sx4 = _mm_set1_ps(sx), tx4 = _mm_set1_ps(tx), pys = _mm_set1_ps(py * sy), pyt = _mm_set1_ps(py * ty);
            const __m128 w4 = _mm_set1_ps(static_cast<float>(p->width)), h4 = _mm_set1_ps(static_cast<float>(p->height));
            const __m128i tint = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
            const bool tinted = !IsWhite(c);
            for (; x + 4 <= x1; x += 4) {
                __m128 px = _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(_mm_set_epi32(x + 3, x + 2, x + 1, x)), half), ox);
                __m128 s = _mm_add_ps(_mm_mul_ps(px, sx4), pys);
                __m128 t = _mm_add_ps(_mm_mul_ps(px, tx4), pyt);
                __m128 outside = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(s, zero), _mm_cmpge_ps(s, one)),
                                           _mm_or_ps(_mm_cmplt_ps(t, zero), _mm_cmpge_ps(t, one)));
                const int out = _mm_movemask_ps(outside);
                if (out == 0xF) continue;
                __m128 u = _mm_add_ps(_mm_add_ps(_mm_set1_ps(uvO.x), _mm_mul_ps(s, _mm_set1_ps(uvS.x))), _mm_mul_ps(t, _mm_set1_ps(uvT.x)));
                __m128 w = _mm_add_ps(_mm_add_ps(_mm_set1_ps(uvO.y), _mm_mul_ps(s, _mm_set1_ps(uvS.y))), _mm_mul_ps(t, _mm_set1_ps(uvT.y)));
                alignas(16) int us[4], vs[4];
                alignas(16) std::uint32_t texels[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(us), _mm_cvttps_epi32(_mm_mul_ps(u, w4)));
                _mm_store_si128(reinterpret_cast<__m128i*>(vs), _mm_cvttps_epi32(_mm_mul_ps(w, h4)));
                for (int k = 0; k < 4; ++k) {
                    int tu = std::clamp(us[k], 0, p->width - 1), tv = std::clamp(vs[k], 0, p->height - 1);
                    // Outside the quad: a clear texel, which leaves the pixel.
                    texels[k] = (out >> k) & 1 ? 0u : p->pixels[static_cast<std::size_t>(tv) * p->width + tu];
                }
                __m128i texel = _mm_load_si128(reinterpret_cast<const __m128i*>(texels));
                if (tinted) texel = Tint4(texel, tint);
                __m128i* at = reinterpret_cast<__m128i*>(d + x);
                _mm_storeu_si128(at, Put4(_mm_loadu_si128(at), texel));
            }
        }
#endif
        for (; x < x1; ++x) {
            float px = x + 0.5f - o.x;
            float s = px * sx + py * sy;
            float t = px * tx + py * ty;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            if (!p) {
                if (layer_) PutOver(d[x], rgb, c.a);
                else Put(d[x], rgb, c.a);
                continue;
            }
            float u = uvO.x + s * uvS.x + t * uvT.x;
            float w = uvO.y + s * uvS.y + t * uvT.y;
            int tu = std::clamp(static_cast<int>(u * p->width), 0, p->width - 1);
            int tv = std::clamp(static_cast<int>(w * p->height), 0, p->height - 1);
            std::uint32_t src = p->pixels[static_cast<std::size_t>(tv) * p->width + tu];
            std::uint32_t alpha = 0;
            std::uint32_t col = Tinted(src, c, alpha);
            if (layer_) PutOver(d[x], col, alpha);
            else Put(d[x], col, alpha);
        }
    }
}

void SoftwareDrawTarget::DrawGlitch(Picture* picture, bool opaque, const Vertex (&v)[4], const Glitch& glitch) {
    const auto* p = reinterpret_cast<const SoftPicture*>(picture);
    bool upright = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                   v[1].position.y == v[2].position.y && v[0].position.y == v[3].position.y &&
                   v[0].uv.x == v[1].uv.x && v[2].uv.x == v[3].uv.x && v[1].uv.y == v[2].uv.y && v[0].uv.y == v[3].uv.y;
    bool uniform = true;
    for (auto& vertex : v) {
        uniform = uniform && vertex.color.r == v[0].color.r && vertex.color.g == v[0].color.g &&
                  vertex.color.b == v[0].color.b && vertex.color.a == v[0].color.a;
    }
    if (!p || layer_ || !upright || !uniform) {
        DrawTarget::DrawGlitch(picture, opaque, v, glitch);
        return;
    }
    const SDL_Color c = v[0].color;
    if (c.a == 0 || clip_.w <= 0 || clip_.h <= 0) return;
    UprightMap m(v, clip_, p);
    if (m.Empty()) return;
    const bool plain = opaque && IsWhite(c);
    // Every pixel of a plain glitch is written: over the whole picture no clear is needed.
    if (plain && CoversAll(v)) clearPending_ = false;
    ApplyClear();
    const int n = m.x1 - m.x0;
    // Texel columns of the quad's pixels, held at its edges: a shifted row repeats its edge texel.
    columns_.resize(static_cast<std::size_t>(n));
    for (int x = m.x0; x < m.x1; ++x) columns_[static_cast<std::size_t>(x - m.x0)] = m.Column(x, p);
    const int* cols = columns_.data();
    bool contiguous = true;
    for (int i = 1; i < n && contiguous; ++i) contiguous = cols[i] == cols[i - 1] + 1;
    const int split = static_cast<int>(std::lround(std::fabs(glitch.split)));
    glitchRow_.resize(static_cast<std::size_t>(n));
    for (int y = m.y0; y < m.y1; ++y) {
        float centre = static_cast<float>(y) + 0.5f;
        int shift = 0;
        for (const auto& b : glitch.bands) {
            if (centre >= b.top && centre < b.bottom) shift = static_cast<int>(std::lround(b.shift));
        }
        const std::uint32_t* src = m.SourceRow(y, p);
        std::uint32_t* out = plain ? Row(y) + m.x0 : glitchRow_.data();
        auto texel = [&](int i) { return src[cols[std::clamp(i, 0, n - 1)]]; };
        // Red from the left, green and alpha in place, blue from the right (all moved by the band).
        int lo = std::clamp(shift + split, 0, n);
        int hi = std::clamp(n + shift - split, lo, n);
        for (int i = 0; i < lo; ++i) {
            out[i] = (texel(i - shift - split) & 0x00FF0000u) | (texel(i - shift) & 0xFF00FF00u) | (texel(i - shift + split) & 0xFFu);
        }
        if (contiguous) {
            const std::uint32_t* base = src + cols[0] - shift;
            for (int i = lo; i < hi; ++i) {
                out[i] = (base[i - split] & 0x00FF0000u) | (base[i] & 0xFF00FF00u) | (base[i + split] & 0xFFu);
            }
        } else {
            for (int i = lo; i < hi; ++i) {
                out[i] = (src[cols[i - shift - split]] & 0x00FF0000u) | (src[cols[i - shift]] & 0xFF00FF00u) |
                         (src[cols[i - shift + split]] & 0xFFu);
            }
        }
        for (int i = hi; i < n; ++i) {
            out[i] = (texel(i - shift - split) & 0x00FF0000u) | (texel(i - shift) & 0xFF00FF00u) | (texel(i - shift + split) & 0xFFu);
        }
        if (plain) {
            // Written in place; the picture has no transparent pixel.
            for (int i = 0; i < n; ++i) out[i] |= 0xFF000000u;
            continue;
        }
        std::uint32_t* d = Row(y) + m.x0;
        for (int i = 0; i < n; ++i) {
            std::uint32_t alpha = 0;
            std::uint32_t col = Tinted(out[i], c, alpha);
            Put(d[i], col, alpha);
        }
    }
}

}  // namespace engine
