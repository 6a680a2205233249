/*
 * Turns the bytes of a PNG or JPEG file into an RGBA bitmap, or into null with a reason. The first
 * bytes choose the path, and one deadline, fixed before the work begins, covers the whole call.
 * Both paths read the header, check the declared size, and only then allocate four bytes a pixel
 * and decode row by row. The PNG path carries errors as return codes; the JPEG path leaves by a
 * long jump, so whatever needs a destructor lives in the caller of the function that jumps.
 */
#include "platform/PictureDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <spng.h>

namespace platform {

using core::types::Ref;
using Clock = std::chrono::steady_clock;

namespace {

bool withinLimits(uint32_t w, uint32_t h, const PictureDecoder::Limits& limits) {
    if (w == 0 || h == 0) return false;
    if (w > uint32_t(limits.maxSide) || h > uint32_t(limits.maxSide)) return false;
    if (w > uint32_t(BitmapData::MAX_SIDE) || h > uint32_t(BitmapData::MAX_SIDE)) return false;
    // Multiplied in 64 bits: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits and pass.
    const int64_t pixels = int64_t(w) * int64_t(h);
    return pixels <= limits.maxPixels && pixels <= BitmapData::MAX_PIXELS;
}

// ---- PNG -------------------------------------------------------------------

struct SpngContext {
    // Owned here so that each early return of decodePng frees the context. It is null when libspng
    // could not allocate it.
    spng_ctx* ctx = spng_ctx_new(0);
    ~SpngContext() {
        if (ctx) spng_ctx_free(ctx);
    }
};

Ref<BitmapData> decodePng(const uint8_t* bytes, std::size_t size, const PictureDecoder::Limits& limits,
                          Clock::time_point deadline, std::string& why) {
    SpngContext c;
    if (!c.ctx) {
        why = "no PNG decoder";
        return nullptr;
    }
    const uint32_t side = uint32_t(std::min(limits.maxSide, BitmapData::MAX_SIDE));
    // The limits go in before the header is read, because libspng applies them while it parses.
    spng_set_image_limits(c.ctx, side, side);
    spng_set_chunk_limits(c.ctx, limits.maxChunkBytes, limits.maxAncillaryBytes);
    // A wrong checksum is an error in critical and ancillary chunks alike, so a damaged optional
    // chunk refuses the file instead of being skipped.
    spng_set_crc_action(c.ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    int err = spng_set_png_buffer(c.ctx, bytes, size);
    spng_ihdr ihdr{};
    if (!err) err = spng_get_ihdr(c.ctx, &ihdr);
    if (err) {
        why = std::string("PNG refused: ") + spng_strerror(err);
        return nullptr;
    }
    if (!withinLimits(ihdr.width, ihdr.height, limits)) {
        why = "PNG refused: " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " is too large";
        return nullptr;
    }
    std::size_t out = 0;
    err = spng_decoded_image_size(c.ctx, SPNG_FMT_RGBA8, &out);
    const std::size_t stride = std::size_t(ihdr.width) * 4;
    // The row offsets below rely on this equality: a 100 x 50 picture has a stride of 400 and must
    // come to 20000 bytes.
    if (err || out != stride * ihdr.height) {
        why = std::string("PNG refused: ") + (err ? spng_strerror(err) : "unexpected size");
        return nullptr;
    }
    std::vector<uint8_t> rgba(out);
    // With the progressive flag and no output buffer this only prepares the decode; the rows are
    // fetched one at a time below, which leaves room for the time check. The TRNS flag turns a
    // transparency chunk into alpha.
    err = spng_decode_image(c.ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    spng_row_info row{};
    while (!err) {
        if (Clock::now() > deadline) {
            why = "PNG refused: decoding took too long";
            return nullptr;
        }
        // The row number comes from libspng, not from a counter, because an interlaced picture
        // visits its rows out of order and in several passes.
        err = spng_get_row_info(c.ctx, &row);
        if (err) break;
        if (row.row_num >= ihdr.height) {
            err = SPNG_EOVERFLOW;
            break;
        }
        // The last row returns SPNG_EOI, which ends the loop without being a failure.
        err = spng_decode_row(c.ctx, rgba.data() + std::size_t(row.row_num) * stride, stride);
    }
    // The chunks after the pixels, to the end chunk: a file cut after its
    // pixels is cut all the same.
    if (err == SPNG_EOI) err = spng_decode_chunks(c.ctx);
    // An error part way through discards the rows already decoded; a partial picture is never
    // returned.
    if (err) {
        why = std::string("PNG refused: ") + spng_strerror(err);
        return nullptr;
    }
    return BitmapData::fromRGBA(rgba.data(), int(ihdr.width), int(ihdr.height));
}

// ---- JPEG ------------------------------------------------------------------

// The error manager and progress monitor of one decode. libjpeg reports a
// fatal error by calling `error_exit`, which must not return: it jumps back
// to the decode with the reason kept. The progress monitor stops a decode
// past its scan count or its time.
struct JpegGuard {
    // Must stay the first member: guardOf casts a pointer to it back to the whole guard.
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    std::jmp_buf back;
    char reason[JMSG_LENGTH_MAX];
    int warnings;
    int maxScans;
    int maxWarnings;
    Clock::time_point deadline;
};

// libjpeg passes its callbacks only `cinfo`, whose `err` points at the start of the guard.
JpegGuard& guardOf(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegGuard*>(cinfo->err);
}

[[noreturn]] void stop(j_common_ptr cinfo, const char* reason) {
    JpegGuard& g = guardOf(cinfo);
    // Copied before the jump, since the text may lie in the stack frame of onError, which the jump
    // abandons.
    std::snprintf(g.reason, sizeof g.reason, "%s", reason);
    std::longjmp(g.back, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    stop(cinfo, text);
}

// Warnings (level -1) are damage in the data: a cut file ends the decode,
// and so do too many of the others. Trace messages (levels 0 and up) are
// dropped.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    JpegGuard& g = guardOf(cinfo);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) stop(cinfo, "the file is cut short");
    // Counted before the comparison: with a limit of 100, the 101st warning stops the decode.
    if (++g.warnings > g.maxWarnings) stop(cinfo, "too many damaged places");
}

// Called by libjpeg while it works through the data, and by the row loop of decodeJpegInto.
void onProgress(j_common_ptr cinfo) {
    JpegGuard& g = guardOf(cinfo);
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > g.maxScans)
        stop(cinfo, "too many scans");
    if (Clock::now() > g.deadline) stop(cinfo, "decoding took too long");
}

// Plain data only between setjmp and the jumps to it: the output rows live
// in the caller's vector.
bool decodeJpegInto(const uint8_t* bytes, std::size_t size, const PictureDecoder::Limits& limits,
                    JpegGuard& g, jpeg_decompress_struct& cinfo, std::vector<uint8_t>& rgba, int& w, int& h,
                    std::string& why) {
    // Fills in the default handlers, so the two replacements must come after it.
    cinfo.err = jpeg_std_error(&g.err);
    g.err.error_exit = onError;
    g.err.emit_message = onMessage;
    g.progress.progress_monitor = onProgress;
    // Returns 0 when first set and 1 after a jump. It stands before the first libjpeg call that
    // can fail, and `cinfo` arrives zeroed, so the destroy call is valid even if creation itself
    // failed.
    if (setjmp(g.back)) {
        jpeg_destroy_decompress(&cinfo);
        why = std::string("JPEG refused: ") + g.reason;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Set after creation, which clears the structure apart from its error manager and client data.
    cinfo.progress = &g.progress;
    // 256 << 20 is 268435456 bytes, the ceiling for libjpeg's own working memory; the output rows
    // are not part of it.
    cinfo.mem->max_memory_to_use = 256L << 20;
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    // TRUE makes a file that holds only tables, with no image, an error.
    jpeg_read_header(&cinfo, TRUE);
    if (!withinLimits(cinfo.image_width, cinfo.image_height, limits)) {
        std::snprintf(g.reason, sizeof g.reason, "%u x %u is too large", cinfo.image_width, cinfo.image_height);
        // Takes the same way out as libjpeg's own errors, so cleanup and message stay in one
        // place.
        std::longjmp(g.back, 1);
    }
    // Has to fall between reading the header, which picks a default colour space, and starting the
    // decode, which fixes it. JPEG has no alpha; libjpeg-turbo writes it as opaque.
    cinfo.out_color_space = JCS_EXT_RGBA;
    // For a progressive file this call reads all the scans, so the scan limit and the deadline act
    // here through the progress monitor.
    jpeg_start_decompress(&cinfo);
    w = int(cinfo.output_width);
    h = int(cinfo.output_height);
    // Checked before the buffer is sized, because the row pointers below assume exactly four bytes
    // a pixel.
    if (cinfo.output_components != 4 || !withinLimits(cinfo.output_width, cinfo.output_height, limits)) {
        std::snprintf(g.reason, sizeof g.reason, "unexpected output");
        std::longjmp(g.back, 1);
    }
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Called directly so that the deadline is checked for each row, whatever libjpeg reports
        // by itself.
        onProgress(reinterpret_cast<j_common_ptr>(&cinfo));
        JSAMPROW row = rgba.data() + std::size_t(cinfo.output_scanline) * std::size_t(w) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Reads on to the end marker, so data that runs out after the last row still raises the
    // cut-short warning.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

Ref<BitmapData> decodeJpeg(const uint8_t* bytes, std::size_t size, const PictureDecoder::Limits& limits,
                           Clock::time_point deadline, std::string& why) {
    // The guard, the decoder state and the rows belong to this frame, which stays alive across a
    // jump inside decodeJpegInto.
    JpegGuard g{};
    g.maxScans = limits.maxScans;
    g.maxWarnings = limits.maxWarnings;
    g.deadline = deadline;
    jpeg_decompress_struct cinfo{};
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!decodeJpegInto(bytes, size, limits, g, cinfo, rgba, w, h, why)) return nullptr;
    return BitmapData::fromRGBA(rgba.data(), w, h);
}

}  // namespace

std::optional<PictureDecoder::Kind> PictureDecoder::kindOf(const uint8_t* bytes, std::size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes) return std::nullopt;
    // The size is tested before the bytes are read, so a short or empty input simply has no kind.
    if (size >= 8 && std::memcmp(bytes, png, 8) == 0) return Kind::Png;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Kind::Jpeg;
    return std::nullopt;
}

Ref<BitmapData> PictureDecoder::decode(const uint8_t* bytes, std::size_t size, const Limits& limits,
                                       std::string& why) {
    const auto deadline = Clock::now() + limits.timeLimit;
    const auto kind = kindOf(bytes, size);
    if (!kind) {
        why = "not a PNG or JPEG file";
        return nullptr;
    }
    Ref<BitmapData> out = *kind == Kind::Png ? decodePng(bytes, size, limits, deadline, why)
                                             : decodeJpeg(bytes, size, limits, deadline, why);
    // An empty bitmap becomes null here, so callers have one failure to test. A null from a
    // decoder keeps the reason it set.
    if (out && out->empty()) {
        why = "no memory for the picture";
        return nullptr;
    }
    return out;
}

}  // namespace platform
