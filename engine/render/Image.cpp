/*
 * Converts between encoded picture bytes and tightly packed RGBA8 pixels. Decoding picks the codec
 * from the leading bytes, checks the dimensions in the header against the pixel limit, and only
 * then sizes the output and reads the pixels. Decode failures travel back as an optional error
 * text, while encoding failures are logged and show up as an empty result. Saving is encoding
 * followed by a file write.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/Files.h"

#ifdef FW_HAVE_JPEG
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#endif

namespace engine {

namespace {

bool isPng(const std::uint8_t* p, std::size_t n) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(p, sig, 8) == 0;
}

// Compares just the first three bytes, since the byte after them varies between JPEG files.
bool isJpeg(const std::uint8_t* p, std::size_t n) {
    return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Uses libpng's simplified API in two steps: begin reads the header and gives the dimensions,
// finish decodes the pixels. The png_image holds libpng's state in between, so each early return
// frees it.
std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        setError(error, std::string("corrupt PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Widened to 64 bits before multiplying, as 65536 x 65536 would wrap to 0 in 32 bits and pass.
    // A 16384 x 4096 picture is exactly at the limit and is accepted.
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * image.height > Image::kMaxPixels) {
        setError(error, "PNG too large: " + std::to_string(image.width) + "x" + std::to_string(image.height));
        png_image_free(&image);
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the byte count from the format, and
    // before the finish call, which converts palette, grey or RGB input to it.
    image.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        setError(error, std::string("corrupt or truncated PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    png_image_free(&image);
    return out;
}

#ifdef FW_HAVE_JPEG
struct JpegError {
    // Must stay the first member: libjpeg hands the callbacks a pointer to this base struct, and
    // they cast it back to JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

// libjpeg requires that error_exit does not return. The text is formatted first, while the
// decompressor is still intact, then control jumps back to the setjmp in decodeJpegInto.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// libjpeg pads a truncated stream with a fake end marker and only warns; report it as an error instead.
void jpegWarning(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    // Negative levels are warnings; zero and above are trace messages. Other warnings are ignored,
    // so decoding goes on after them.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// Only trivially destructible locals live across setjmp here; the pixels go to a caller-owned vector that
// is sized before the jump point can be reached again.
bool decodeJpegInto(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgba, int& width,
                    int& height, char* message) {
    jpeg_decompress_struct info;
    JpegError err;
    // The error manager is installed before jpeg_create_decompress, because creating the
    // decompressor can already report an error.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegWarning;
    err.message[0] = '\0';
    err.truncated = false;
    // Reached a second time, with a nonzero value, when jpegErrorExit jumps. `message` must hold
    // JMSG_LENGTH_MAX bytes, as the whole buffer is copied.
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, sizeof err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > Image::kMaxPixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG too large: %ux%u", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to come after the header is read, which sets the default colour space, and before
    // decompression starts. This libjpeg-turbo extension writes four bytes per pixel with alpha
    // 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out afresh on
        // each pass and the loop ends by itself.
        JSAMPROW row = rgba.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Tested only after the last read, since the end-of-data warning can arrive at any point while
    // rows are decoded. By then `rgba` is filled, partly with padding, and the caller drops it on
    // false.
    if (err.truncated) {
        std::snprintf(message, JMSG_LENGTH_MAX, "truncated data");
        return false;
    }
    return true;
}
#endif

}  // namespace

std::optional<Image> Image::decode(const void* data, std::size_t size, std::string* error) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!bytes || size == 0) {
        setError(error, "empty image data");
        return std::nullopt;
    }
    if (isPng(bytes, size)) return decodePng(bytes, size, error);
    // JPEG data is recognised even in a build without libjpeg, so the error can name the real
    // reason instead of an unknown format.
    if (isJpeg(bytes, size)) {
#ifdef FW_HAVE_JPEG
        Image out;
        char message[JMSG_LENGTH_MAX] = {};
        if (!decodeJpegInto(bytes, size, out.rgba, out.width, out.height, message)) {
            setError(error, std::string("corrupt JPEG: ") + message);
            return std::nullopt;
        }
        return out;
#else
        setError(error, "JPEG decoding is not available in this build");
        return std::nullopt;
#endif
    }
    setError(error, "unknown image format");
    return std::nullopt;
}

std::vector<std::uint8_t> Image::encodePng(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba || static_cast<long long>(width) * height > kMaxPixels) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t needed = 0;
    // A libpng macro that takes the struct and the size variable themselves and adds the
    // address-of, hence no & here. It runs the encoder without output just to learn the size.
    if (!png_image_write_get_memory_size(image, needed, 0, rgba, 0, nullptr)) {
        log(LogLevel::Error, std::string("PNG encoding failed: ") + image.message);
        return {};
    }
    std::vector<std::uint8_t> out(needed);
    if (!png_image_write_to_memory(&image, out.data(), &needed, 0, rgba, 0, nullptr)) {
        log(LogLevel::Error, std::string("PNG encoding failed: ") + image.message);
        return {};
    }
    // The write call stores the number of bytes it produced in `needed`, so the buffer is cut to
    // that length.
    out.resize(needed);
    return out;
}

bool Image::savePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    const std::vector<std::uint8_t> bytes = encodePng(width, height, rgba);
    // Empty means encodePng refused the arguments or failed, so no file is touched.
    if (bytes.empty()) return false;
    if (!Files::getInstance().writeBytesAtomically(path, bytes.data(), bytes.size(), false)) {
        log(LogLevel::Error, "cannot write PNG " + path);
        return false;
    }
    return true;
}

bool Image::jpegSupported() {
#ifdef FW_HAVE_JPEG
    return true;
#else
    return false;
#endif
}

}  // namespace engine
