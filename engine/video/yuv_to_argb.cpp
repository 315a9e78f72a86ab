/*
 * Converts I420 pictures to opaque ARGB words, two rows at a time because they share a chroma row.
 * I420ToArgb runs the widest kernel the processor supports, then narrower ones on what is left;
 * each returns the columns it wrote, and the next starts there. The block kernels advance by
 * multiples of 16, so half the running column count is an exact chroma index. All paths repeat the
 * same fixed-point steps on the same constants, so a change to the arithmetic in one has to be
 * made in the scalar code and in each SIMD width.
 */
#include "engine/video/yuv_to_argb.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Also gates the AVX-512 code below. Both rely on the target attribute and __builtin_cpu_supports,
// which GCC and Clang provide.
#define ZB_VIDEO_AVX2 1
#endif

namespace engine::video {

namespace {

// Fixed point, six fractional bits in the sums. Luma: (Y - 16) * 255/219; chroma: (C - 128)
// times the BT.601 factors, as the high half of a 16-bit product with the sample shifted up by
// 8 (what one SIMD multiply gives), so the fast path and the plain one agree to the bit.
constexpr int kLuma = 19077;        // 1.164383 * 2^14
// The exact offset is 1192.3; taking 32 off it adds half an output step before the shift by 6. Y =
// 16 gives 1192 - 1160 = 32, which shifts to 0, and Y = 235 gives 17512 - 1160 = 16352, which
// shifts to 255.
constexpr int kLumaOffset = 1160;   // 16 * 1.164383 * 64, less 32 to round the final shift
constexpr int kRedV = 26149;        // 1.596027 * 2^14
constexpr int kGreenU = -6419;      // -0.391762 * 2^14
constexpr int kGreenV = -13320;     // -0.812968 * 2^14
// The whole factor would be 33050 at this scale, too large for a signed 16-bit lane (32767 at
// most), so the 2 is split off and applied as u * 128, which is 2 * 64 in six fractional bits.
constexpr int kBlueU = 282;         // (2.017232 - 2) * 2^14; the 2 is a shift
constexpr int kShift = 6;

// Matches _mm_mulhi_epi16, including how negatives round: the shift goes towards minus infinity,
// so -25.07 becomes -26. A division would round towards zero and differ from the SIMD result.
int HighHalf(int a, int b) {
    return (a * b) >> 16;
}

// What the chroma adds to each colour, signed, with six fractional bits like the luma term.
struct Chroma {
    int red, green, blue;
};

// The two green products are rounded separately and then added, as the SIMD code does; rounding
// their sum once could change the last bit. For U = 90, V = 240, u is -38 and v is 112, giving red
// 11440, green 952 - 5828 = -4876 and blue -4864 - 42 = -4906.
Chroma ChromaTerms(std::uint8_t u8, std::uint8_t v8) {
    const int u = u8 - 128, v = v8 - 128;
    return {HighHalf(v * 256, kRedV), HighHalf(u * 256, kGreenU) + HighHalf(v * 256, kGreenV),
            u * 128 + HighHalf(u * 256, kBlueU)};
}

// Sums luma and chroma, drops the fraction and clamps. With Y = 81 and the terms from U = 90, V =
// 240, luma is 6036 - 1160 = 4876; red is 16316 >> 6 = 254, green 0, and blue -30 >> 6 = -1,
// clamped to 0, so the word is 0xFFFE0000. The clamp is needed even for grey, since Y below 16
// goes negative and Y above 235 passes 255.
std::uint32_t Pixel(std::uint8_t y8, const Chroma& c) {
    const int y = static_cast<int>((static_cast<unsigned>(y8) * 256u * static_cast<unsigned>(kLuma)) >> 16) - kLumaOffset;
    const auto level = [](int sum) { return static_cast<std::uint32_t>(std::clamp(sum >> kShift, 0, 255)); };
    return 0xFF000000u | level(y + c.red) << 16 | level(y + c.green) << 8 | level(y + c.blue);
}

// Columns [from, width) of one row.
void PlainRow(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint32_t* out, int from,
              int width) {
    for (int x = from; x < width; ++x) out[x] = Pixel(y[x], ChromaTerms(u[x / 2], v[x / 2]));
}

#if defined(__SSE2__)
// Sixteen columns at a time of the one or two rows that share a chroma row; returns the
// columns done.
int FastRows(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u, const std::uint8_t* v,
             std::uint32_t* out0, std::uint32_t* out1, int width) {
    // Whole blocks only: each step reads 16 luma bytes per row and 8 bytes from each chroma plane,
    // and writes 16 words per row. y1 and out1 may be null together for a single row.
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i half = _mm_set1_epi16(128), luma = _mm_set1_epi16(static_cast<short>(kLuma)),
                  lumaOffset = _mm_set1_epi16(kLumaOffset), redV = _mm_set1_epi16(kRedV),
                  greenU = _mm_set1_epi16(kGreenU), greenV = _mm_set1_epi16(kGreenV),
                  blueU = _mm_set1_epi16(kBlueU);
    // Takes chroma terms already doubled to one per column, so both rows of a pair reuse one
    // computation.
    const auto row = [&](const std::uint8_t* y, std::uint32_t* out, int x, __m128i redLo, __m128i redHi,
                         __m128i greenLo, __m128i greenHi, __m128i blueLo, __m128i blueHi) {
        const __m128i ys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        // Unpacked under zero, each sample arrives already shifted up by 8.
        const __m128i lo = _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, ys), luma), lumaOffset);
        // The multiply is unsigned because a sample shifted up by 8 reaches 65280, which a signed
        // lane would read as negative. After the offset the values lie between -1160 and 17842, so
        // signed arithmetic is right from here on.
        const __m128i hi = _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, ys), luma), lumaOffset);
        // The add must saturate: the brightest luma, 17842, plus the largest blue term, 16395, is
        // 34237, which would wrap to a negative number and come out as 0. Saturated to 32767 it
        // shifts to 511, and the unsigned pack clamps that to 255, the same as the scalar path.
        const auto level = [&](__m128i a, __m128i b, __m128i c, __m128i d) {
            return _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(a, b), kShift),
                                    _mm_srai_epi16(_mm_adds_epi16(c, d), kShift));
        };
        const __m128i r = level(lo, redLo, hi, redHi);
        const __m128i g = level(lo, greenLo, hi, greenHi);
        const __m128i b = level(lo, blueLo, hi, blueHi);
        // Memory order of an ARGB word on this (little-endian) machine: B, G, R, A.
        const __m128i bg0 = _mm_unpacklo_epi8(b, g), bg1 = _mm_unpackhi_epi8(b, g);
        const __m128i ra0 = _mm_unpacklo_epi8(r, opaque), ra1 = _mm_unpackhi_epi8(r, opaque);
        auto* d = reinterpret_cast<__m128i*>(out + x);
        // Interleaving the BG and RA pairs as 16-bit units completes the pixels, four to each
        // store, already in column order.
        _mm_storeu_si128(d, _mm_unpacklo_epi16(bg0, ra0));
        _mm_storeu_si128(d + 1, _mm_unpackhi_epi16(bg0, ra0));
        _mm_storeu_si128(d + 2, _mm_unpacklo_epi16(bg1, ra1));
        _mm_storeu_si128(d + 3, _mm_unpackhi_epi16(bg1, ra1));
    };
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i us = _mm_sub_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)), zero), half);
        const __m128i vs = _mm_sub_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)), zero), half);
        // The centred samples run from -128 to 127, so shifted up by 8 they just fill a signed
        // 16-bit lane.
        const __m128i u8 = _mm_slli_epi16(us, 8), v8 = _mm_slli_epi16(vs, 8);
        const __m128i red = _mm_mulhi_epi16(v8, redV);
        const __m128i green = _mm_add_epi16(_mm_mulhi_epi16(u8, greenU), _mm_mulhi_epi16(v8, greenV));
        const __m128i blue = _mm_add_epi16(_mm_slli_epi16(us, 7), _mm_mulhi_epi16(u8, blueU));
        // Each chroma sample covers two columns.
        const __m128i redLo = _mm_unpacklo_epi16(red, red), redHi = _mm_unpackhi_epi16(red, red);
        const __m128i greenLo = _mm_unpacklo_epi16(green, green), greenHi = _mm_unpackhi_epi16(green, green);
        const __m128i blueLo = _mm_unpacklo_epi16(blue, blue), blueHi = _mm_unpackhi_epi16(blue, blue);
        row(y0, out0, x, redLo, redHi, greenLo, greenHi, blueLo, blueHi);
        if (y1) row(y1, out1, x, redLo, redHi, greenLo, greenHi, blueLo, blueHi);
    }
    return x;
}

// The last columns of a row (fewer than sixteen), through the same SIMD arithmetic on copies
// padded to a whole block.
int Tail(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u, const std::uint8_t* v,
         std::uint32_t* out0, std::uint32_t* out1, int columns) {
    // Whole blocks are loaded and stored here, in local arrays, so nothing is read or written past
    // the end of the caller's rows. Each array holds 16 columns, which is the most the columns
    // argument may be.
    alignas(16) std::uint8_t ys[2][16] = {}, us[16] = {}, vs[16] = {};
    alignas(16) std::uint32_t px[2][16];
    // Chroma rounds up so that an odd last column keeps its sample: 5 columns need 3 samples, the
    // third covering column 4 alone.
    const auto n = static_cast<std::size_t>(columns), chroma = (n + 1) / 2;
    std::memcpy(ys[0], y0, n);
    if (y1) std::memcpy(ys[1], y1, n);
    std::memcpy(us, u, chroma);
    std::memcpy(vs, v, chroma);
    FastRows(ys[0], y1 ? ys[1] : nullptr, us, vs, px[0], px[1], 16);
    std::memcpy(out0, px[0], n * 4);
    // px[1] is filled only when y1 is given, so out1 must be null exactly when y1 is.
    if (out1) std::memcpy(out1, px[1], n * 4);
    return columns;
}
#endif

#if defined(ZB_VIDEO_AVX2)
// The same as FastRows, thirty-two columns at a time, on machines with AVX2 (checked at run
// time: the program itself is built for plain x86-64), and wider still below.
#define ZB_AVX2 __attribute__((target("avx2")))

// The pack works within each 128-bit lane. With lo holding columns 0-7 and 16-23 and hi the rest,
// the bytes come out in plain column order, 0-15 in lane 0 and 16-31 in lane 1.
ZB_AVX2 inline __m256i Levels(__m256i lo, __m256i chromaLo, __m256i hi, __m256i chromaHi) {
    return _mm256_packus_epi16(_mm256_srai_epi16(_mm256_adds_epi16(lo, chromaLo), kShift),
                               _mm256_srai_epi16(_mm256_adds_epi16(hi, chromaHi), kShift));
}

// Chroma terms doubled to one per column and laid out like the luma halves in WideRow: the Lo
// fields cover columns 0-7 and 16-23, the Hi fields 8-15 and 24-31.
struct WideChroma {
    __m256i redLo, redHi, greenLo, greenHi, blueLo, blueHi;
};

ZB_AVX2 inline void WideRow(const std::uint8_t* y, std::uint32_t* out, const WideChroma& c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    // Per 128-bit lane: lo holds columns 0-7 and 16-23, hi 8-15 and 24-31, as the chroma does.
    const __m256i luma = _mm256_set1_epi16(static_cast<short>(kLuma)), offset = _mm256_set1_epi16(kLumaOffset);
    const __m256i lo = _mm256_sub_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, ys), luma), offset);
    const __m256i hi = _mm256_sub_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, ys), luma), offset);
    const __m256i r = Levels(lo, c.redLo, hi, c.redHi);
    const __m256i g = Levels(lo, c.greenLo, hi, c.greenHi);
    const __m256i b = Levels(lo, c.blueLo, hi, c.blueHi);
    const __m256i opaque = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i bg0 = _mm256_unpacklo_epi8(b, g), bg1 = _mm256_unpackhi_epi8(b, g);
    const __m256i ra0 = _mm256_unpacklo_epi8(r, opaque), ra1 = _mm256_unpackhi_epi8(r, opaque);
    const __m256i o0 = _mm256_unpacklo_epi16(bg0, ra0), o1 = _mm256_unpackhi_epi16(bg0, ra0);
    const __m256i o2 = _mm256_unpacklo_epi16(bg1, ra1), o3 = _mm256_unpackhi_epi16(bg1, ra1);
    auto* d = reinterpret_cast<__m256i*>(out);
    // The unpacks stay inside lanes, so o0 holds columns 0-3 and 16-19, o1 4-7 and 20-23, o2 8-11
    // and 24-27, o3 12-15 and 28-31. Selector 0x20 joins the two low lanes, giving columns 0-7
    // from o0 and o1, and 0x31 joins the high lanes, giving 16-23; storing the vectors unpermuted
    // would scramble blocks of four pixels.
    _mm256_storeu_si256(d, _mm256_permute2x128_si256(o0, o1, 0x20));
    _mm256_storeu_si256(d + 1, _mm256_permute2x128_si256(o2, o3, 0x20));
    _mm256_storeu_si256(d + 2, _mm256_permute2x128_si256(o0, o1, 0x31));
    _mm256_storeu_si256(d + 3, _mm256_permute2x128_si256(o2, o3, 0x31));
}

ZB_AVX2 int WideRows(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u, const std::uint8_t* v,
                     std::uint32_t* out0, std::uint32_t* out1, int width) {
    const __m256i half = _mm256_set1_epi16(128);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        // Lane 0 holds chroma 0-7, lane 1 8-15.
        const __m256i us = _mm256_sub_epi16(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2))), half);
        const __m256i vs = _mm256_sub_epi16(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2))), half);
        const __m256i u8 = _mm256_slli_epi16(us, 8), v8 = _mm256_slli_epi16(vs, 8);
        const __m256i red = _mm256_mulhi_epi16(v8, _mm256_set1_epi16(kRedV));
        const __m256i green = _mm256_add_epi16(_mm256_mulhi_epi16(u8, _mm256_set1_epi16(kGreenU)),
                                               _mm256_mulhi_epi16(v8, _mm256_set1_epi16(kGreenV)));
        const __m256i blue =
            _mm256_add_epi16(_mm256_slli_epi16(us, 7), _mm256_mulhi_epi16(u8, _mm256_set1_epi16(kBlueU)));
        // Unpacking a vector with itself repeats each term for its two columns. In lane 0 the low
        // half turns chroma 0-3 into columns 0-7, in lane 1 chroma 8-11 into columns 16-23, which
        // is the order WideRow expects.
        const WideChroma c{_mm256_unpacklo_epi16(red, red),     _mm256_unpackhi_epi16(red, red),
                           _mm256_unpacklo_epi16(green, green), _mm256_unpackhi_epi16(green, green),
                           _mm256_unpacklo_epi16(blue, blue),   _mm256_unpackhi_epi16(blue, blue)};
        WideRow(y0 + x, out0 + x, c);
        if (y1) WideRow(y1 + x, out1 + x, c);
    }
    return x;
}


// Sixty-four columns at a time on machines with AVX-512BW (checked at run time).
#define ZB_AVX512 __attribute__((target("avx512f,avx512bw")))

// As in Levels, packing within lanes gives column order: lane k ends up with columns 16k to
// 16k+15.
ZB_AVX512 inline __m512i Levels512(__m512i lo, __m512i chromaLo, __m512i hi, __m512i chromaHi) {
    return _mm512_packus_epi16(_mm512_srai_epi16(_mm512_adds_epi16(lo, chromaLo), kShift),
                               _mm512_srai_epi16(_mm512_adds_epi16(hi, chromaHi), kShift));
}

struct WidestChroma {
    __m512i redLo, redHi, greenLo, greenHi, blueLo, blueHi;
};

// Lanes picked from two vectors: a, a, b, b as `order` says (the masked form: GCC 12's plain one
// warns of an undefined value it never reads).
#define Lanes(a, b, order) _mm512_maskz_shuffle_i64x2(0xFF, a, b, order)

// Reads 64 luma bytes and writes 64 words, so the caller must have a full block left in the row.
ZB_AVX512 inline void WidestRow(const std::uint8_t* y, std::uint32_t* out, const WidestChroma& c) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i ys = _mm512_loadu_si512(y);
    // Per 128-bit lane k: lo holds columns 16k to 16k+7, hi the next eight, as the chroma does.
    const __m512i luma = _mm512_set1_epi16(static_cast<short>(kLuma)), offset = _mm512_set1_epi16(kLumaOffset);
    const __m512i lo = _mm512_sub_epi16(_mm512_mulhi_epu16(_mm512_unpacklo_epi8(zero, ys), luma), offset);
    const __m512i hi = _mm512_sub_epi16(_mm512_mulhi_epu16(_mm512_unpackhi_epi8(zero, ys), luma), offset);
    const __m512i r = Levels512(lo, c.redLo, hi, c.redHi);
    const __m512i g = Levels512(lo, c.greenLo, hi, c.greenHi);
    const __m512i b = Levels512(lo, c.blueLo, hi, c.blueHi);
    const __m512i opaque = _mm512_set1_epi8(static_cast<char>(0xFF));
    const __m512i bg0 = _mm512_unpacklo_epi8(b, g), bg1 = _mm512_unpackhi_epi8(b, g);
    const __m512i ra0 = _mm512_unpacklo_epi8(r, opaque), ra1 = _mm512_unpackhi_epi8(r, opaque);
    // Lane k of each holds four columns of the sixteen from 16k on; a 4x4 transpose of the
    // lanes puts them in order.
    const __m512i o0 = _mm512_unpacklo_epi16(bg0, ra0), o1 = _mm512_unpackhi_epi16(bg0, ra0);
    const __m512i o2 = _mm512_unpacklo_epi16(bg1, ra1), o3 = _mm512_unpackhi_epi16(bg1, ra1);
    // The selector takes lanes 0 and 2 of each input, the next one lanes 1 and 3. a0 then holds
    // columns 0-3, 32-35, 4-7 and 36-39, and a1 holds 16-19, 48-51, 20-23 and 52-55; a2 and a3 are
    // the same, eight columns further on.
    const __m512i a0 = Lanes(o0, o1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m512i a1 = Lanes(o0, o1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m512i a2 = Lanes(o2, o3, _MM_SHUFFLE(2, 0, 2, 0));
    const __m512i a3 = Lanes(o2, o3, _MM_SHUFFLE(3, 1, 3, 1));
    // Even lanes of a0 and a2 give columns 0-3, 4-7, 8-11 and 12-15. The odd lanes of the same
    // pair give 32-47, so the stores alternate between the two pairs.
    _mm512_storeu_si512(out, Lanes(a0, a2, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm512_storeu_si512(out + 16, Lanes(a1, a3, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm512_storeu_si512(out + 32, Lanes(a0, a2, _MM_SHUFFLE(3, 1, 3, 1)));
    _mm512_storeu_si512(out + 48, Lanes(a1, a3, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Widening 32 chroma bytes to 16 bits keeps them in order, with samples 8k to 8k+7 in lane k. The
// self-unpacks below then line up with the luma halves in WidestRow.
ZB_AVX512 int WidestRows(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                         const std::uint8_t* v, std::uint32_t* out0, std::uint32_t* out1, int width) {
    const __m512i half = _mm512_set1_epi16(128);
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const __m512i us = _mm512_sub_epi16(
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + x / 2))), half);
        const __m512i vs = _mm512_sub_epi16(
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + x / 2))), half);
        const __m512i u8 = _mm512_slli_epi16(us, 8), v8 = _mm512_slli_epi16(vs, 8);
        const __m512i red = _mm512_mulhi_epi16(v8, _mm512_set1_epi16(kRedV));
        const __m512i green = _mm512_add_epi16(_mm512_mulhi_epi16(u8, _mm512_set1_epi16(kGreenU)),
                                               _mm512_mulhi_epi16(v8, _mm512_set1_epi16(kGreenV)));
        const __m512i blue =
            _mm512_add_epi16(_mm512_slli_epi16(us, 7), _mm512_mulhi_epi16(u8, _mm512_set1_epi16(kBlueU)));
        const WidestChroma c{_mm512_unpacklo_epi16(red, red),     _mm512_unpackhi_epi16(red, red),
                             _mm512_unpacklo_epi16(green, green), _mm512_unpackhi_epi16(green, green),
                             _mm512_unpacklo_epi16(blue, blue),   _mm512_unpackhi_epi16(blue, blue)};
        WidestRow(y0 + x, out0 + x, c);
        if (y1) WidestRow(y1 + x, out1 + x, c);
    }
    return x;
}

// Tests both features named in the target attribute, since running either on a processor without
// it is an illegal instruction. The static keeps the answer, so the rows that follow pay only for
// a flag.
bool HasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

std::uint32_t YuvToArgbPixel(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    return Pixel(y, ChromaTerms(u, v));
}

// Without a picture or a destination nothing is written. A 1366-wide row on an AVX-512 machine
// goes 1344 columns by 64; the 22 left are too few for a block of 32, so FastRows takes 16 and
// Tail the last 6.
void I420ToArgb(const Picture& p, std::uint8_t* dst, int dstPitch) {
    if (p.empty() || !dst) return;
    // Widens the row before multiplying, so the byte offset is not limited to the range of int.
    const auto at = [](const std::uint8_t* base, int row, int pitch) {
        return base + static_cast<std::ptrdiff_t>(row) * pitch;
    };
    for (int row = 0; row < p.height; row += 2) {
        // With an odd height the last row stands alone: height 5 gives rows 0-1, 2-3 and then 4,
        // which uses chroma row 2 by itself.
        const bool pair = row + 1 < p.height;
        const std::uint8_t* y0 = at(p.planes[0], row, p.pitches[0]);
        const std::uint8_t* y1 = pair ? y0 + p.pitches[0] : nullptr;
        const std::uint8_t* u = at(p.planes[1], row / 2, p.pitches[1]);
        const std::uint8_t* v = at(p.planes[2], row / 2, p.pitches[2]);
        // The pitch is in bytes, so the offset is added before the cast to 32-bit words.
        auto* out0 = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(row) * dstPitch);
        auto* out1 = pair ? reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(row + 1) * dstPitch)
                          : nullptr;
        int done = 0;
#if defined(ZB_VIDEO_AVX2)
        // These calls cascade rather than exclude each other: after the 64-wide pass at most 63
        // columns remain, so the 32-wide one adds one block at most.
        if (HasAvx512()) done = WidestRows(y0, y1, u, v, out0, out1, p.width);
        if (HasAvx2())
            done += WideRows(y0 + done, y1 ? y1 + done : nullptr, u + done / 2, v + done / 2, out0 + done,
                             out1 ? out1 + done : nullptr, p.width - done);
#endif
#if defined(__SSE2__)
        // What is left of the row in blocks of sixteen.
        done += FastRows(y0 + done, y1 ? y1 + done : nullptr, u + done / 2, v + done / 2, out0 + done,
                         out1 ? out1 + done : nullptr, p.width - done);
        // FastRows has left fewer than 16 columns, which is what Tail's fixed arrays can hold.
        // After this, done equals the width and the plain loops below have nothing to do.
        if (done < p.width) done += Tail(y0 + done, y1 ? y1 + done : nullptr, u + done / 2, v + done / 2,
                                         out0 + done, out1 ? out1 + done : nullptr, p.width - done);
#endif
        // Without SIMD, the whole row.
        PlainRow(y0, u, v, out0, done, p.width);
        // out1 is null when the row has no partner, so the second row is written only for a pair.
        if (pair) PlainRow(y1, u, v, out1, done, p.width);
    }
}

}  // namespace engine::video
