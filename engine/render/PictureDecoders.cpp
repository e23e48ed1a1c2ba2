#include "engine/render/PictureDecoders.h"

#include "engine/render/PictureShrink.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <vector>

// Both libraries report errors by jumping back to a setjmp point. The functions that set one hold only
// plain values, and every C++ object (the bitmap, the row table) lives in their callers, so a jump never
// skips a destructor.

namespace engine {

namespace {

void Allocate(Bitmap& out, int width, int height) {
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
}

std::vector<std::uint8_t*> RowTable(Bitmap& out) {
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) rows[y] = out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4;
    return rows;
}

// ---- PNG

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    char message[200];
};

void PngRead(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "the stream ends early");
    std::memcpy(into, source->data + source->at, length);
    source->at += length;
}

void PngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Reads up to the pixels and sets the transforms that give 8-bit RGBA. 0 on success.
int PngBegin(png_structp png, png_infop info, const PictureHeader& header) {
    if (setjmp(png_jmpbuf(png))) return 1;
    png_set_user_limits(png, static_cast<png_uint_32>(header.width), static_cast<png_uint_32>(header.height));
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(header.width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(header.height))
        return 2;
    png_set_expand(png);  // palette and low-depth grey to 8 bits, transparency chunk to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // only where there is no alpha yet
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(header.width) * 4) return 2;
    return 0;
}

int PngRows(png_structp png, png_infop info, std::uint8_t** rows) {
    if (setjmp(png_jmpbuf(png))) return 1;
    png_read_image(png, rows);
    png_read_end(png, info);
    return 0;
}

// ---- JPEG

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

void JpegExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed. The one that matters is the stream ending early: the library would fill
// the missing rows with grey and call the picture good.
void JpegMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

// The smallest of the library's scales (n/8 of the whole, n from 1 to 8, each done in the inverse DCT
// rather than by throwing pixels away) whose picture still covers `wanted`.
void ChooseJpegScale(jpeg_decompress_struct* cinfo, PictureSize wanted) {
    cinfo->scale_denom = 8;
    cinfo->scale_num = 8;
    if (wanted.whole()) return;
    for (unsigned n = 1; n < 8; ++n) {
        cinfo->scale_num = n;
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->output_width >= static_cast<JDIMENSION>(wanted.width) &&
            cinfo->output_height >= static_cast<JDIMENSION>(wanted.height))
            return;
    }
    cinfo->scale_num = 8;
}

int JpegBegin(jpeg_decompress_struct* cinfo, JpegErrors* errors, std::span<const std::uint8_t> bytes, const PictureHeader& header,
              PictureSize wanted) {
    if (setjmp(errors->jump)) return 1;
    jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width != static_cast<JDIMENSION>(header.width) || cinfo->image_height != static_cast<JDIMENSION>(header.height))
        return 2;
    cinfo->out_color_space = JCS_EXT_RGBA;
    ChooseJpegScale(cinfo, wanted);
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width == 0 || cinfo->output_height == 0 || cinfo->output_width > cinfo->image_width ||
        cinfo->output_height > cinfo->image_height || cinfo->output_components != 4)
        return 2;
    return 0;
}

int JpegRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, std::uint8_t** rows) {
    if (setjmp(errors->jump)) return 1;
    while (cinfo->output_scanline < cinfo->output_height) {
        JDIMENSION before = cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, rows + before, cinfo->output_height - before);
        if (errors->truncated) return 1;
    }
    jpeg_finish_decompress(cinfo);
    return errors->truncated ? 1 : 0;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, const PictureHeader& header, PictureSize wanted, Bitmap& out,
               std::string& error) {
    PngSource source{bytes.data(), bytes.size(), 0, "the stream does not match its header"};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info) {
        png_set_error_fn(png, &source, PngError, PngWarning);
        png_set_read_fn(png, &source, PngRead);
        if (PngBegin(png, info, header) == 0) {
            Allocate(out, header.width, header.height);
            std::vector<std::uint8_t*> rows = RowTable(out);
            ok = PngRows(png, info, rows.data()) == 0;
        }
    } else {
        std::snprintf(source.message, sizeof source.message, "out of memory");
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!ok) {
        out = Bitmap{};
        error = source.message;
        return false;
    }
    // The library has no scaled decoding; a large picture is shrunk once it is whole.
    ShrinkToCover(out, wanted);
    return true;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, const PictureHeader& header, PictureSize wanted, Bitmap& out,
                std::string& error) {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegExit;
    errors.manager.emit_message = JpegMessage;
    std::snprintf(errors.message, sizeof errors.message, "the stream does not match its header");
    jpeg_create_decompress(&cinfo);
    bool ok = false;
    if (JpegBegin(&cinfo, &errors, bytes, header, wanted) == 0) {
        Allocate(out, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
        std::vector<std::uint8_t*> rows = RowTable(out);
        ok = JpegRows(&cinfo, &errors, rows.data()) == 0;
        if (!ok && errors.truncated) std::snprintf(errors.message, sizeof errors.message, "the stream ends early");
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        out = Bitmap{};
        error = errors.message;
    }
    return ok;
}

}  // namespace engine
