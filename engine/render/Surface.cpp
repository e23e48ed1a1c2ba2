#include "engine/render/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <pixman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/render/TextureAccess.h"

namespace engine {

namespace {

inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Source-over blending of a non-premultiplied colour onto the target, channels 0..255.
inline void Blend(std::uint32_t& dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (a == 0) return;
    if (a >= 255) {
        dst = Pack(r, g, b, 255);
        return;
    }
    std::uint32_t d = dst;
    std::uint32_t inv = 255 - a;
    std::uint32_t dr = d & 0xFF, dg = (d >> 8) & 0xFF, db = (d >> 16) & 0xFF, da = d >> 24;
    std::uint32_t orr = (r * a + dr * inv + 127) / 255;
    std::uint32_t og = (g * a + dg * inv + 127) / 255;
    std::uint32_t ob = (b * a + db * inv + 127) / 255;
    std::uint32_t oa = a + (da * inv + 127) / 255;
    dst = Pack(orr, og, ob, oa);
}

struct Tint {
    std::uint32_t r, g, b, a;  // 0..256 multipliers
    explicit Tint(const Color& c)
        : r(Scale(c.r)), g(Scale(c.g)), b(Scale(c.b)), a(Scale(c.a)) {}
    static std::uint32_t Scale(float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); }
};

inline void BlendTinted(std::uint32_t& dst, const std::uint8_t* texel, const Tint& t) {
    std::uint32_t a = (texel[3] * t.a) >> 8;
    if (a == 0) return;
    Blend(dst, (texel[0] * t.r) >> 8, (texel[1] * t.g) >> 8, (texel[2] * t.b) >> 8, a);
}

// BlendTinted over a run of texels side by side. The sum is the same for every pixel, its
// transparent and opaque ones included: out = (colour * a + under * (255 - a) + 127) / 255 per channel,
// the colour's alpha channel counted as 255, so that the alpha comes out as a + under's share. With
// SSE2 four pixels go at a time in 16-bit lanes (every sum stays below 65536, and the division by
// 255 is exact as (v + 1 + (v >> 8)) >> 8), giving the very values of the pixel-by-pixel blend.
void BlendTintedRow(std::uint32_t* dst, const std::uint8_t* texels, int count, const Tint& t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.b), static_cast<short>(t.g),
                                       static_cast<short>(t.r), static_cast<short>(t.a), static_cast<short>(t.b),
                                       static_cast<short>(t.g), static_cast<short>(t.r));
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    auto blendTwo = [&](__m128i source, __m128i under) {
        source = _mm_srli_epi16(_mm_mullo_epi16(source, tint), 8);  // tinted colour and alpha
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
        __m128i colour = _mm_or_si128(_mm_andnot_si128(alphaLanes, source), _mm_and_si128(alphaLanes, full));
        __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, alpha), _mm_mullo_epi16(under, _mm_sub_epi16(full, alpha))), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    // Untinted opaque texels come out as themselves (the sum above is exact), so runs of them are copied.
    const bool untinted = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + static_cast<std::size_t>(i) * 4));
        if (untinted && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(source, opaque), opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), source);
            continue;
        }
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low = blendTwo(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(under, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(under, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) BlendTinted(dst[i], texels + static_cast<std::size_t>(i) * 4, t);
}

// Source-over of one solid colour, given premultiplied, on a run of pixels read from `under` and
// written to `dst` (the same run, or another of as many pixels): per channel out = colour + under *
// (255 - a) / 255, the product rounded as ((v * (255 - a) + 128) * 257) >> 16 and the sum saturated,
// the values of pixman's over of a solid colour. Eight pixels at a time with AVX2, four with SSE2.
#if defined(__x86_64__) && defined(__GNUC__)
// The same, eight pixels at a time, on processors with AVX2 (chosen when the process starts).
__attribute__((target("avx2"))) int BlendSolidRowWide(std::uint32_t* dst, const std::uint32_t* under, int count, std::uint32_t premultiplied) {
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(premultiplied));
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(255 - (premultiplied >> 24)));
    const __m256i half = _mm256_set1_epi16(0x80), spread = _mm256_set1_epi16(0x101), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        const __m256i low = _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), factor), half), spread);
        const __m256i high = _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), factor), half), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(_mm256_packus_epi16(low, high), colour));
    }
    return i;
}
const bool kWide = __builtin_cpu_supports("avx2");
#endif

void BlendSolidRow(std::uint32_t* dst, const std::uint32_t* under, int count, std::uint32_t premultiplied) {
    const std::uint32_t inverse = 255 - (premultiplied >> 24);
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kWide) i = BlendSolidRowWide(dst, under, count, premultiplied);
#endif
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(static_cast<int>(premultiplied));
    const __m128i factor = _mm_set1_epi16(static_cast<short>(inverse));
    const __m128i half = _mm_set1_epi16(0x80), spread = _mm_set1_epi16(0x101), zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        const __m128i low = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), factor), half), spread);
        const __m128i high = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), factor), half), spread);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(_mm_packus_epi16(low, high), colour));
    }
#endif
    for (; i < count; ++i) {
        std::uint32_t out = 0;
        for (int k = 0; k < 32; k += 8) {
            const std::uint32_t t = ((under[i] >> k) & 0xFF) * inverse + 128;
            out |= std::min<std::uint32_t>(255, ((t * 257) >> 16) + ((premultiplied >> k) & 0xFF)) << k;
        }
        dst[i] = out;
    }
}

// A colour (channels 0..255) premultiplied by its alpha and packed.
std::uint32_t Premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return Pack((r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a);
}

// Bilinear sample at texel-space coordinates (pixel centres at .5), edges clamped.
inline void Sample(const std::uint8_t* texels, int tw, int th, float fx, float fy, std::uint8_t out[4]) {
    fx -= 0.5f;
    fy -= 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    int x1 = std::clamp(x0 + 1, 0, tw - 1), y1 = std::clamp(y0 + 1, 0, th - 1);
    x0 = std::clamp(x0, 0, tw - 1);
    y0 = std::clamp(y0, 0, th - 1);
    const std::uint8_t* p00 = texels + (static_cast<std::size_t>(y0) * tw + x0) * 4;
    const std::uint8_t* p10 = texels + (static_cast<std::size_t>(y0) * tw + x1) * 4;
    const std::uint8_t* p01 = texels + (static_cast<std::size_t>(y1) * tw + x0) * 4;
    const std::uint8_t* p11 = texels + (static_cast<std::size_t>(y1) * tw + x1) * 4;
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    // Colour is weighted by alpha so that transparent texels do not darken the edges.
    float a = p00[3] * w00 + p10[3] * w10 + p01[3] * w01 + p11[3] * w11;
    if (a <= 0.0f) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        float v = (p00[c] * p00[3] * w00 + p10[c] * p10[3] * w10 + p01[c] * p01[3] * w01 + p11[c] * p11[3] * w11) / a;
        out[c] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    }
    out[3] = static_cast<std::uint8_t>(std::clamp(a + 0.5f, 0.0f, 255.0f));
}

// Whether a quad's edges from..to (pixels, rounded as drawn) cover as many whole pixels as it shows
// texels: then the picture is drawn one to one from the rounded edge, without filtering. A picture
// drawn at its own size but off the pixel grid by a fraction, or made for a size a fraction off the
// quad's (a video frame rendered at the size the picture is shown), counts too.
bool SpansOneToOne(float from, float to, float texels) {
    const float pixels = std::fabs(static_cast<float>(std::lround(to) - std::lround(from)));
    return pixels > 0 && std::fabs(std::fabs(texels) - pixels) < 0.01f && std::fabs(std::fabs(to - from) - pixels) < 1.0f;
}

// A colour with its alpha multiplied by the opacity of the groups above.
inline Color Faded(Color c, float opacity) {
    c.a *= opacity;
    return c;
}

// The two texels a destination column of a scaled picture blends, and the weight of the right one.
struct Column {
    std::size_t left, right;  // byte offsets of the two texels in a row
    std::uint32_t weight;     // 0..256
};

// One texel row blended across the columns: per channel a * (256 - w) + b * w, stored with its top
// bit flipped (less 32768, as a signed 16-bit value) for the blend down.
void BlendAcross(const std::uint8_t* line, const Column* columns, int count, std::uint16_t* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), flip = _mm_set1_epi16(static_cast<short>(0x8000));
    for (int x = 0; x < count; ++x) {
        const Column& c = columns[x];
        std::uint32_t left, right;
        std::memcpy(&left, line + c.left, 4);
        std::memcpy(&right, line + c.right, 4);
        const __m128i both = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)), _mm_cvtsi32_si128(static_cast<int>(right))), zero);
        const auto w = static_cast<short>(c.weight), inv = static_cast<short>(256 - c.weight);
        const __m128i parts = _mm_mullo_epi16(both, _mm_set_epi16(w, w, w, w, inv, inv, inv, inv));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<std::size_t>(x) * 4), _mm_xor_si128(_mm_add_epi16(parts, _mm_srli_si128(parts, 8)), flip));
    }
#else
    for (int x = 0; x < count; ++x) {
        const Column& c = columns[x];
        for (int k = 0; k < 4; ++k)
            out[x * 4 + k] = static_cast<std::uint16_t>((line[c.left + k] * (256 - c.weight) + line[c.right + k] * c.weight) ^ 0x8000);
    }
#endif
}

// Two rows blended across, blended down: (upper * (256 - wy) + lower * wy) >> 16 per channel. With
// SSE2 two pixels go at a time, the pairs of rows multiplied as signed values (the flipped top bit)
// and the 32768 * 256 that takes away added back.
void VerticalBlend(const std::uint16_t* upper, const std::uint16_t* lower, std::uint32_t wy, int count, std::uint8_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const auto down = static_cast<short>(wy), up = static_cast<short>(256 - wy);
    const __m128i weights = _mm_set_epi16(down, up, down, up, down, up, down, up);
    const __m128i bias = _mm_set1_epi32(32768 * 256);
    for (; x + 2 <= count; x += 2) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + static_cast<std::size_t>(x) * 4));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + static_cast<std::size_t>(x) * 4));
        const __m128i first = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(u, l), weights), bias), 16);
        const __m128i second = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(u, l), weights), bias), 16);
        const __m128i words = _mm_packs_epi32(first, second);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<std::size_t>(x) * 4), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < count; ++x)
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t a = upper[x * 4 + k] ^ 0x8000u, b = lower[x * 4 + k] ^ 0x8000u;
            out[x * 4 + k] = static_cast<std::uint8_t>((a * (256 - wy) + b * wy) >> 16);
        }
}

// A pixman view of pixels in memory, rows top down; the memory stays ours and the view is let go on
// return. Our pixels hold R in the lowest byte and A in the highest. Everything done through pixman
// here treats the colour channels alike, so the view calls them a8r8g8b8 (alpha where it is, red
// and blue swapped), the order pixman has its fastest paths for; solid colours are given with red
// and blue swapped to match.
class PixmanView {
public:
    PixmanView(const std::uint32_t* pixels, int width, int height)
        : image_(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height, const_cast<std::uint32_t*>(pixels),
                                                   width * static_cast<int>(sizeof(std::uint32_t)))) {}
    ~PixmanView() {
        if (image_) pixman_image_unref(image_);
    }
    PixmanView(const PixmanView&) = delete;
    PixmanView& operator=(const PixmanView&) = delete;
    pixman_image_t* get() const { return image_; }

private:
    pixman_image_t* image_;
};

}  // namespace

Surface::Surface(int width, int height) { Resize(width, height); }

void Surface::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

void Surface::ResizeForOverwrite(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    // The memory there is serves again (a smaller picture included); a larger one takes new memory.
    if (count > pixels_.capacity()) decltype(pixels_)().swap(pixels_);
    pixels_.resize(count);
}

void Surface::FillBlock(int x0, int x1, int r0, int r1, std::uint32_t packed) {
    if (x0 >= x1 || r0 >= r1) return;
    // pixman's fill writes whole vectors at a time; a plain loop where it declines.
    if (pixman_fill(pixels_.data(), width_, 32, x0, r0, x1 - x0, r1 - r0, packed)) return;
    for (int row = r0; row < r1; ++row)
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + x0,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + x1, packed);
}

void Surface::Clear(Color color, const std::optional<Rect>& area) {
    std::uint32_t packed = color.ToRgba8();
    if (!area) {
        FillBlock(0, width_, 0, height_, packed);
        return;
    }
    int x0 = std::clamp(static_cast<int>(std::floor(area->x)), 0, width_);
    int x1 = std::clamp(static_cast<int>(std::ceil(area->xMax())), 0, width_);
    int r0 = std::clamp(height_ - static_cast<int>(std::ceil(area->yMax())), 0, height_);
    int r1 = std::clamp(height_ - static_cast<int>(std::floor(area->y)), 0, height_);
    FillBlock(x0, x1, r0, r1, packed);
}

Surface::Clip Surface::ClipFor(const DrawCommand& command, const std::optional<Rect>& limit, ClipEdges edges) const {
    Clip clip{0, 0, width_, height_};
    auto narrow = [&](const Rect& r, ClipEdges rounding) {
        const bool outward = rounding == ClipEdges::Outward;
        auto low = [&](float v) { return outward ? static_cast<int>(std::floor(v)) : static_cast<int>(std::lround(v)); };
        auto high = [&](float v) { return outward ? static_cast<int>(std::ceil(v)) : static_cast<int>(std::lround(v)); };
        clip.x0 = std::max(clip.x0, low(r.x));
        clip.x1 = std::min(clip.x1, high(r.xMax()));
        clip.y0 = std::max(clip.y0, height_ - high(r.yMax()));
        clip.y1 = std::min(clip.y1, height_ - low(r.y));
    };
    if (command.clip) narrow(*command.clip, edges);
    if (limit) narrow(*limit, ClipEdges::Nearest);
    return clip;
}

void Surface::Draw(const DrawCommand& command, const std::optional<Rect>& limit, ClipEdges edges) {
    const Clip clip = ClipFor(command, limit, edges);
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;

    const Texture* texture = command.texture.get();
    const std::uint8_t* texels = nullptr;
    if (texture) {
        auto span = TextureAccess::Pixels(*texture);
        if (span.empty() || texture->width() <= 0 || texture->height() <= 0) return;
        texels = span.data();
    }
    const float opacity = std::clamp(command.opacity, 0.0f, 1.0f);
    if (opacity <= 0.0f) return;
    for (std::size_t i = 0; i + 3 < command.vertices.size(); i += 4) DrawQuad(&command.vertices[i], texture, texels, clip, opacity);
}

bool Surface::IsRectangle(const Vertex* v) {
    return v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x && v[0].position.y == v[3].position.y &&
           v[1].position.y == v[2].position.y && v[0].uv.x == v[1].uv.x && v[2].uv.x == v[3].uv.x && v[0].uv.y == v[3].uv.y &&
           v[1].uv.y == v[2].uv.y && v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
}

Surface::Clip Surface::RectanglePixels(const Vertex* v, Clip clip) const {
    const float left = std::min(v[0].position.x, v[3].position.x), right = std::max(v[0].position.x, v[3].position.x);
    const float bottom = std::min(v[0].position.y, v[1].position.y), top = std::max(v[0].position.y, v[1].position.y);
    if (right <= left || top <= bottom) return {0, 0, 0, 0};
    return {std::max(clip.x0, static_cast<int>(std::lround(left))), std::max(clip.y0, height_ - static_cast<int>(std::lround(top))),
            std::min(clip.x1, static_cast<int>(std::lround(right))), std::min(clip.y1, height_ - static_cast<int>(std::lround(bottom)))};
}

void Surface::DrawQuad(const Vertex* v, const Texture* texture, const std::uint8_t* texels, Clip clip, float opacity) {
    if (IsRectangle(v)) {
        FillRect(v, texture, texels, clip, opacity);
        return;
    }
    DrawTriangle(v[0], v[1], v[2], texture, texels, clip, opacity);
    DrawTriangle(v[2], v[3], v[0], texture, texels, clip, opacity);
}

void Surface::BlendColor(int x0, int x1, int r0, int r1, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    const std::uint32_t colour = Premultiplied(r, g, b, a);
    for (int row = r0; row < r1; ++row) {
        std::uint32_t* line = pixels_.data() + static_cast<std::size_t>(row) * width_;
        BlendSolidRow(line + x0, line + x0, x1 - x0, colour);
    }
}

void Surface::FillRect(const Vertex* v, const Texture* texture, const std::uint8_t* texels, Clip clip, float opacity) {
    float left = std::min(v[0].position.x, v[3].position.x), right = std::max(v[0].position.x, v[3].position.x);
    float bottom = std::min(v[0].position.y, v[1].position.y), top = std::max(v[0].position.y, v[1].position.y);
    if (right <= left || top <= bottom) return;
    // Texture coordinates at the rectangle's left/right and top/bottom edges (quads may be mirrored).
    float uLeft = v[0].position.x <= v[3].position.x ? v[0].uv.x : v[3].uv.x;
    float uRight = v[0].position.x <= v[3].position.x ? v[3].uv.x : v[0].uv.x;
    float vBottom = v[0].position.y <= v[1].position.y ? v[0].uv.y : v[1].uv.y;
    float vTop = v[0].position.y <= v[1].position.y ? v[1].uv.y : v[0].uv.y;

    const Clip covered = RectanglePixels(v, clip);
    const int x0 = covered.x0, x1 = covered.x1, r0 = covered.y0, r1 = covered.y1;
    if (x0 >= x1 || r0 >= r1) return;
    Tint tint(Faded(v[0].color, opacity));

    if (!texture) {
        std::uint32_t r = (255 * tint.r) >> 8, g = (255 * tint.g) >> 8, b = (255 * tint.b) >> 8, a = (255 * tint.a) >> 8;
        if (a == 0) return;
        if (a < 255) {
            BlendColor(x0, x1, r0, r1, r, g, b, a);
            return;
        }
        FillBlock(x0, x1, r0, r1, Pack(r, g, b, 255));
        return;
    }

    int tw = texture->width(), th = texture->height();
    // Texel position per destination pixel; texture rows run from the top, v from the bottom.
    float du = (uRight - uLeft) * tw / (right - left);
    float dv = (vTop - vBottom) * th / (top - bottom);
    float uStart = uLeft * tw, vStart = (1.0f - vTop) * th;  // texel x at `left`, texel row at `top`
    bool oneToOne = std::fabs(du - 1.0f) < 1e-4f && std::fabs(dv - 1.0f) < 1e-4f;
    if (!oneToOne && du > 0 && dv > 0 && SpansOneToOne(left, right, (uRight - uLeft) * tw) &&
        SpansOneToOne(bottom, top, (vTop - vBottom) * th)) {
        // Texel i goes to the i-th whole pixel from the rounded edge.
        left = static_cast<float>(std::lround(left));
        top = static_cast<float>(std::lround(top));
        du = dv = 1.0f;
        oneToOne = true;
    }
    thread_local std::vector<Column> columns;
    thread_local std::vector<std::uint8_t> sampled;
    if (!oneToOne) {
        columns.resize(static_cast<std::size_t>(x1 - x0));
        for (int x = x0; x < x1; ++x) {
            float fx = uStart + ((x + 0.5f) - left) * du - 0.5f;
            int i0 = static_cast<int>(std::floor(fx));
            std::uint32_t w = static_cast<std::uint32_t>((fx - i0) * 256.0f);
            int i1 = std::clamp(i0 + 1, 0, tw - 1);
            i0 = std::clamp(i0, 0, tw - 1);
            columns[static_cast<std::size_t>(x - x0)] = {static_cast<std::size_t>(i0) * 4, static_cast<std::size_t>(i1) * 4, w};
        }
    }
    // The bytes of a texel row that the columns read (mirrored quads read them right to left).
    std::size_t spanBegin = 0, spanBytes = 0;
    if (!oneToOne && x1 > x0) {
        const Column& a = columns.front();
        const Column& b = columns[static_cast<std::size_t>(x1 - x0 - 1)];
        spanBegin = std::min({a.left, a.right, b.left, b.right});
        spanBytes = std::max({a.left, a.right, b.left, b.right}) + 4 - spanBegin;
    }
    // Bilinear in fixed point, a blend across then a blend down: each texel row's blend across the
    // columns (a * (256 - w) + b * w per channel, which fits 16 bits) is worked out once and serves every
    // destination row that reads it (two, as a picture is drawn at about its size); the blend down of
    // two such rows, (upper * (256 - wy) + lower * wy) >> 16, gives the very values of blending the
    // four texels at once.
    thread_local std::vector<std::uint16_t> across[2];
    int acrossRow[2] = {-1, -1};
    auto HorizontalRow = [&](int texelRow, int alsoNeeded) -> const std::uint16_t* {
        for (int slot = 0; slot < 2; ++slot)
            if (acrossRow[slot] == texelRow) return across[slot].data();
        // The slot not holding the other row this destination row needs.
        const int slot = acrossRow[0] == alsoNeeded ? 1 : 0;
        acrossRow[slot] = texelRow;
        across[slot].resize(static_cast<std::size_t>(x1 - x0) * 4);
        BlendAcross(texels + static_cast<std::size_t>(texelRow) * tw * 4, columns.data(), x1 - x0, across[slot].data());
        return across[slot].data();
    };
    // A row sampled from two texel rows alike does not depend on its vertical weight; while the rows
    // under the next destination row are alike and hold the same texels, the sampled row stays.
    const std::uint8_t* flatRow = nullptr;
    for (int row = r0; row < r1; ++row) {
        std::uint32_t* dst = pixels_.data() + static_cast<std::size_t>(row) * width_;
        float ty = vStart + ((row + 0.5f) - (height_ - top)) * dv;
        if (oneToOne) {
            int tyi = std::clamp(static_cast<int>(std::floor(ty)), 0, th - 1);
            const std::uint8_t* line = texels + static_cast<std::size_t>(tyi) * tw * 4;
            int txStart = static_cast<int>(std::floor(uStart + ((x0 + 0.5f) - left)));
            // Texels run side by side between the picture's edges; beyond them the edge texel repeats.
            const int inside0 = std::clamp(x0 - txStart, x0, x1), inside1 = std::clamp(x0 + tw - txStart, inside0, x1);
            for (int x = x0; x < inside0; ++x) BlendTinted(dst[x], line, tint);
            if (inside1 > inside0)
                BlendTintedRow(dst + inside0, line + static_cast<std::size_t>(txStart + (inside0 - x0)) * 4, inside1 - inside0, tint);
            for (int x = inside1; x < x1; ++x) BlendTinted(dst[x], line + static_cast<std::size_t>(tw - 1) * 4, tint);
        } else {
            // Bilinear in fixed point; the columns' texels and weights are the same on every row.
            float fy = ty - 0.5f;
            int ry0 = static_cast<int>(std::floor(fy));
            std::uint32_t wy = static_cast<std::uint32_t>((fy - ry0) * 256.0f);
            int ry1 = std::clamp(ry0 + 1, 0, th - 1);
            ry0 = std::clamp(ry0, 0, th - 1);
            const std::uint8_t* top = texels + static_cast<std::size_t>(ry0) * tw * 4;
            const std::uint8_t* low = texels + static_cast<std::size_t>(ry1) * tw * 4;
            const bool flat = top == low || std::memcmp(top + spanBegin, low + spanBegin, spanBytes) == 0;
            if (flat && flatRow && (flatRow == top || std::memcmp(flatRow + spanBegin, top + spanBegin, spanBytes) == 0)) {
                BlendTintedRow(dst + x0, sampled.data(), x1 - x0, tint);
                continue;
            }
            flatRow = flat ? top : nullptr;
            // The row is sampled first, then blended as a run of texels, several pixels at a time.
            const std::uint16_t* upper = HorizontalRow(ry0, ry1);
            const std::uint16_t* lower = HorizontalRow(ry1, ry0);
            sampled.resize(static_cast<std::size_t>(x1 - x0) * 4);
            VerticalBlend(upper, lower, wy, x1 - x0, sampled.data());
            BlendTintedRow(dst + x0, sampled.data(), x1 - x0, tint);
        }
    }
}

void Surface::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture,
                           const std::uint8_t* texels, Clip clip, float opacity) {
    // Work in top-down rows so that pixel centres are (x + .5, row + .5).
    auto rowY = [&](const Vertex& v) { return static_cast<float>(height_) - v.position.y; };
    float ax = a.position.x, ay = rowY(a), bx = b.position.x, by = rowY(b), cx = c.position.x, cy = rowY(c);
    float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (std::fabs(area) < 1e-6f) return;
    int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
    int r0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
    int r1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
    int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    for (int row = r0; row < r1; ++row) {
        float py = row + 0.5f;
        std::uint32_t* dst = pixels_.data() + static_cast<std::size_t>(row) * width_;
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f;
            float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
            float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            Color col{a.color.r * w0 + b.color.r * w1 + c.color.r * w2, a.color.g * w0 + b.color.g * w1 + c.color.g * w2,
                      a.color.b * w0 + b.color.b * w1 + c.color.b * w2, a.color.a * opacity * w0 + b.color.a * opacity * w1 + c.color.a * opacity * w2};
            Tint tint(col);
            if (!texture) {
                std::uint8_t white[4] = {255, 255, 255, 255};
                BlendTinted(dst[x], white, tint);
                continue;
            }
            float u = a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2;
            float v = a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2;
            std::uint8_t texel[4];
            Sample(texels, tw, th, u * tw, (1.0f - v) * th, texel);
            BlendTinted(dst[x], texel, tint);
        }
    }
}

bool Surface::IsCheap(const DrawCommand& command) {
    if (!command.texture) return true;
    const float tw = static_cast<float>(command.texture->width()), th = static_cast<float>(command.texture->height());
    for (std::size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
        const Vertex* v = &command.vertices[i];
        bool aligned = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                       v[0].position.y == v[3].position.y && v[1].position.y == v[2].position.y;
        if (!aligned) return false;
        if (!SpansOneToOne(v[0].position.x, v[3].position.x, (v[3].uv.x - v[0].uv.x) * tw) ||
            !SpansOneToOne(v[0].position.y, v[1].position.y, (v[1].uv.y - v[0].uv.y) * th))
            return false;
    }
    return true;
}

bool Surface::IsSeparateRectangles(const DrawCommand& command) {
    // Each quad's whole pixels as drawn (edges rounded to the nearest); a few quads are compared pair
    // by pair (a nine-slice has nine), more are not looked into.
    constexpr std::size_t kMostQuads = 16;
    const std::size_t quads = command.vertices.size() / 4;
    if (quads > kMostQuads) return false;
    struct Box { long x0, y0, x1, y1; };
    Box boxes[kMostQuads];
    for (std::size_t q = 0; q < quads; ++q) {
        const Vertex* v = &command.vertices[q * 4];
        if (!IsRectangle(v)) return false;
        boxes[q] = {std::lround(std::min(v[0].position.x, v[3].position.x)), std::lround(std::min(v[0].position.y, v[1].position.y)),
                    std::lround(std::max(v[0].position.x, v[3].position.x)), std::lround(std::max(v[0].position.y, v[1].position.y))};
        for (std::size_t o = 0; o < q; ++o) {
            const Box& a = boxes[o];
            const Box& b = boxes[q];
            if (std::max(a.x0, b.x0) < std::min(a.x1, b.x1) && std::max(a.y0, b.y0) < std::min(a.y1, b.y1)) return false;
        }
    }
    return true;
}

Surface::Clip Surface::Overlap(const Surface& layer, int x, int y, const Rect& limit) const {
    const int x0 = std::max({0, x, static_cast<int>(std::floor(limit.x))});
    const int x1 = std::min({width_, x + layer.width_, static_cast<int>(std::ceil(limit.xMax()))});
    const int y0 = std::max({0, y, static_cast<int>(std::floor(limit.y))});
    const int y1 = std::min({height_, y + layer.height_, static_cast<int>(std::ceil(limit.yMax()))});
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return {x0, height_ - y1, x1, height_ - y0};
}

void Surface::Composite(const Surface& layer, int x, int y, const Rect& limit, float opacity) {
    const Clip area = Overlap(layer, x, y, limit);
    if (area.x0 >= area.x1 || opacity <= 0.0f) return;
    // Premultiplied "over" through pixman (dst = src + dst * (255 - a) / 255, several pixels at a
    // time); a fading picture goes through a mask of its opacity.
    PixmanView target(pixels_.data(), width_, height_);
    PixmanView source(layer.pixels_.data(), layer.width_, layer.height_);
    pixman_image_t* mask = nullptr;
    if (opacity < 1.0f) {
        const auto level = static_cast<std::uint16_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f) * 257);
        const pixman_color_t alpha{0, 0, 0, level};
        mask = pixman_image_create_solid_fill(&alpha);
    }
    // Rows top down: the area's top row in the layer.
    const int layerRow = area.y0 - (height_ - y - layer.height_);
    if (target.get() && source.get() && (opacity >= 1.0f || mask)) {
        pixman_image_composite32(PIXMAN_OP_OVER, source.get(), mask, target.get(), area.x0 - x, layerRow, 0, 0, area.x0, area.y0,
                                 area.x1 - area.x0, area.y1 - area.y0);
    }
    if (mask) pixman_image_unref(mask);
}

void Surface::Copy(const Surface& layer, int x, int y, const Rect& limit) {
    const Clip area = Overlap(layer, x, y, limit);
    const int layerTop = height_ - y - layer.height_;  // the layer's top row among this surface's rows
    for (int row = area.y0; row < area.y1; ++row)
        std::memcpy(pixels_.data() + static_cast<std::size_t>(row) * width_ + area.x0,
                    layer.pixels_.data() + static_cast<std::size_t>(row - layerTop) * layer.width_ + (area.x0 - x),
                    static_cast<std::size_t>(area.x1 - area.x0) * sizeof(std::uint32_t));
}

void Surface::CopyAndDraw(const Surface& layer, int x, int y, const Rect& limit, const DrawCommand& command) {
    // One pass for a single rectangle of a translucent colour lying inside the copied pixels: the
    // layer's pixels go through the very blend that drawing the colour over them would make.
    const Clip area = Overlap(layer, x, y, limit);
    const float opacity = std::clamp(command.opacity, 0.0f, 1.0f);
    if (!command.texture && command.vertices.size() == 4 && IsRectangle(command.vertices.data()) && opacity > 0.0f) {
        const Vertex* v = command.vertices.data();
        const Clip fill = RectanglePixels(v, ClipFor(command, limit));
        const Tint tint(Faded(v[0].color, opacity));
        const std::uint32_t r = (255 * tint.r) >> 8, g = (255 * tint.g) >> 8, b = (255 * tint.b) >> 8, a = (255 * tint.a) >> 8;
        if (a > 0 && a < 255 && fill.x0 < fill.x1 && fill.y0 < fill.y1 && fill.x0 >= area.x0 && fill.x1 <= area.x1 &&
            fill.y0 >= area.y0 && fill.y1 <= area.y1) {
            const std::uint32_t colour = Premultiplied(r, g, b, a);
            const int layerTop = height_ - y - layer.height_;
            for (int row = area.y0; row < area.y1; ++row) {
                // The row's pixels from the area's left edge on, here and in the layer.
                std::uint32_t* to = pixels_.data() + static_cast<std::size_t>(row) * width_ + area.x0;
                const std::uint32_t* from = layer.pixels_.data() + static_cast<std::size_t>(row - layerTop) * layer.width_ + (area.x0 - x);
                const int before = row < fill.y0 || row >= fill.y1 ? area.x1 - area.x0 : fill.x0 - area.x0;
                std::memcpy(to, from, static_cast<std::size_t>(before) * sizeof(std::uint32_t));
                if (before == area.x1 - area.x0) continue;
                const int after = fill.x1 - area.x0;
                BlendSolidRow(to + before, from + before, after - before, colour);
                std::memcpy(to + after, from + after, static_cast<std::size_t>(area.x1 - fill.x1) * sizeof(std::uint32_t));
            }
            return;
        }
    }
    Copy(layer, x, y, limit);
    Draw(command, limit);
}

void Surface::Shift(const Rect& area, int dx, int dy) {
    const int x0 = static_cast<int>(area.x), x1 = static_cast<int>(area.xMax());
    const int y0 = static_cast<int>(area.y), y1 = static_cast<int>(area.yMax());
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    auto row = [&](int y) { return pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * width_; };
    // Rows are taken in the order that reads every source row before it is written over.
    const bool upward = dy > 0;
    for (int i = 0; i < y1 - y0; ++i) {
        const int y = upward ? y1 - 1 - i : y0 + i;
        std::memmove(row(y) + x0, row(y - dy) + x0 - dx, bytes);
    }
}

Bitmap Surface::Read(int x, int y, int width, int height) const {
    Bitmap out;
    x = std::max(0, x);
    y = std::max(0, y);
    width = std::min(width, width_ - x);
    height = std::min(height, height_ - y);
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    int topRow = height_ - (y + height);
    for (int r = 0; r < height; ++r)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(r) * width * 4,
                    pixels_.data() + static_cast<std::size_t>(topRow + r) * width_ + x, static_cast<std::size_t>(width) * 4);
    return out;
}

std::uint32_t Surface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
}

}  // namespace engine
