/*
 * Converts pictures to and from separately deflated bands of rows, which several threads can
 * inflate independently. Both readers first check the header with size, then let readLayout turn
 * the table of band sizes into offsets. unpack has its threads claim bands from an atomic counter
 * and write straight into the bitmap. Bands::read instead inflates into a small ring of reused
 * buffers, and a mutex and condition variable keep the inflating threads from running too far
 * ahead of the sink, which gets the bands in order.
 */
#include "platform/PackedPixels.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/utils/Trace.h"

namespace platform {

namespace {

// Read as a little-endian word, so the lowest byte, 0x54, is the T that comes first.
constexpr uint32_t MAGIC = 0x31585054;  // "TPX1"
constexpr size_t HEADER_WORDS = 5;

uint32_t readU32(const unsigned char* p) {
    // Widened before shifting: a byte promoted to a signed int could overflow when shifted by 24.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Inflates one band into its rows; false when the stream is damaged or does
// not fill them exactly.
bool inflateBand(const unsigned char* in, size_t inSize, uint32_t* out, size_t words) {
    // Zeroing also leaves the allocator hooks null, which tells zlib to use its own.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = static_cast<uInt>(inSize);
    z.next_out = reinterpret_cast<unsigned char*>(out);
    z.avail_out = static_cast<uInt>(words * 4);
    const int r = inflate(&z, Z_FINISH);
    // Z_STREAM_END means the stream finished and its checksum matched; avail_out must also be 0,
    // or a short stream would leave rows unfilled.
    const bool ok = r == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    if (ok && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
        for (size_t i = 0; i < words; ++i) out[i] = __builtin_bswap32(out[i]);
    return ok;
}

// The rows per band and where each band's stream starts (one more entry
// for the end); false (with a trace line) when the bands do not cover the
// picture or run past the bytes.
bool readLayout(std::span<const unsigned char> bytes, int height, uint32_t& rows, std::vector<size_t>& start) {
    // Expects size to have accepted the bytes already, so the 20 header bytes are there to read.
    rows = readU32(bytes.data() + 12);
    const uint32_t bands = readU32(bytes.data() + 16);
    // The band count is height over rows, rounded up: 150 rows in bands of 64 need (150 + 63) / 64
    // = 3. The length test covers the size table, which the loop below reads.
    if (rows == 0 || bands != (uint32_t(height) + rows - 1) / rows ||
        bytes.size() < (HEADER_WORDS + size_t(bands)) * 4) {
        TRACE("packed picture refused: its bands do not cover it");
        return false;
    }
    start.assign(size_t(bands) + 1, 0);
    start[0] = (HEADER_WORDS + size_t(bands)) * 4;
    for (uint32_t b = 0; b < bands; ++b) {
        // With 3 bands the streams begin at byte (5 + 3) * 4 = 32; sizes of 100, 80 and 40 then
        // give the offsets 32, 132, 212 and 252.
        start[b + 1] = start[b] + readU32(bytes.data() + (HEADER_WORDS + b) * 4);
        if (start[b + 1] > bytes.size()) {
            TRACE("packed picture refused: cut short");
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<unsigned char> PackedPixels::pack(const uint32_t* words, int width, int height) {
    std::vector<unsigned char> out;
    if (width <= 0 || height <= 0 || !words) return out;
    const int bands = (height + ROWS_PER_BAND - 1) / ROWS_PER_BAND;
    std::vector<std::vector<unsigned char>> streams(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        // The last band may be short: a height of 150 gives 64, 64 and 22 rows.
        const int rows = std::min(ROWS_PER_BAND, height - b * ROWS_PER_BAND);
        std::vector<unsigned char> raw(size_t(width) * rows * 4);
        const uint32_t* from = words + size_t(b) * ROWS_PER_BAND * width;
        // Shifting the bytes out, low one first, gives the same result on a host of either byte
        // order.
        for (size_t i = 0; i < size_t(width) * rows; ++i)
            for (int k = 0; k < 4; ++k) raw[i * 4 + k] = static_cast<unsigned char>(from[i] >> (8 * k));
        // compressBound gives the worst case; compress2 then lowers size to the length it really
        // wrote.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        streams[b].resize(size);
        if (compress2(streams[b].data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
        streams[b].resize(size);
    }
    for (uint32_t v : {MAGIC, uint32_t(width), uint32_t(height), uint32_t(ROWS_PER_BAND), uint32_t(bands)})
        writeU32(out, v);
    for (const auto& s : streams) writeU32(out, static_cast<uint32_t>(s.size()));
    for (const auto& s : streams) out.insert(out.end(), s.begin(), s.end());
    return out;
}

bool PackedPixels::size(std::span<const unsigned char> bytes, int& width, int& height) {
    if (bytes.size() < HEADER_WORDS * 4 || readU32(bytes.data()) != MAGIC) return false;
    const uint32_t w = readU32(bytes.data() + 4), h = readU32(bytes.data() + 8);
    // Sides are compared while unsigned, so a huge value cannot turn negative in the int
    // conversion, and the product is taken in 64 bits.
    if (w == 0 || h == 0 || w > uint32_t(BitmapData::MAX_SIDE) || h > uint32_t(BitmapData::MAX_SIDE) ||
        int64_t(w) * h > BitmapData::MAX_PIXELS)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

core::types::Ref<BitmapData> PackedPixels::unpack(std::span<const unsigned char> bytes, int threads) {
    int width = 0, height = 0;
    if (!size(bytes, width, height)) {
        TRACE("packed picture refused: no packed pixels, or too large");
        return nullptr;
    }
    uint32_t rows = 0;
    std::vector<size_t> start;
    if (!readLayout(bytes, height, rows, start)) return nullptr;
    const uint32_t bands = uint32_t(start.size() - 1);
    auto out = core::types::make<BitmapData>(width, height, true, 0);
    if (out->empty()) return nullptr;
    std::atomic<uint32_t> next{0};
    std::atomic<bool> damaged{false};
    auto work = [&] {
        // fetch_add gives each band to a single thread, and bands cover separate rows, so the
        // pixels need no lock. Once one is damaged, no further band is started.
        for (uint32_t b; (b = next.fetch_add(1)) < bands && !damaged.load();) {
            const size_t first = size_t(b) * rows;
            const size_t count = std::min<size_t>(rows, size_t(height) - first);
            if (!inflateBand(bytes.data() + start[b], start[b + 1] - start[b], out->pixels() + first * width,
                             count * width))
                damaged.store(true);
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread is one of the workers: 4 threads on 3 bands start 2 helpers.
    const int extra = std::clamp(threads, 1, int(bands)) - 1;
    for (int i = 0; i < extra; ++i) helpers.emplace_back(work);
    work();
    // Joining comes before the damage check, so that all pixel writes are finished and the helpers
    // no longer use these locals.
    for (auto& t : helpers) t.join();
    if (damaged.load()) {
        TRACE("packed picture refused: a band is damaged");
        return nullptr;
    }
    out->touch();
    return out;
}

core::types::Ref<PackedPixels::Bands> PackedPixels::Bands::of(std::span<const unsigned char> bytes, int threads) {
    auto out = core::types::make<Bands>();
    if (!size(bytes, out->width_, out->height_)) {
        TRACE("packed picture refused: no packed pixels, or too large");
        return nullptr;
    }
    uint32_t rows = 0;
    if (!readLayout(bytes, out->height_, rows, out->start_)) return nullptr;
    out->bytes_ = bytes;
    out->rows_ = int(rows);
    out->threads_ = std::clamp(threads, 1, int(out->start_.size() - 1));
    return out;
}

bool PackedPixels::Bands::read(const Sink& sink) const {
    const uint32_t bands = uint32_t(start_.size() - 1);
    // Band b inflates into slot b % slots, once band b - slots has been
    // handed over; the calling thread and threads_ - 1 others inflate.
    const uint32_t slots = std::min<uint32_t>(bands, uint32_t(threads_ * BANDS_IN_FLIGHT_PER_THREAD));
    std::vector<std::vector<uint32_t>> slot(slots);
    enum : char { PENDING, READY, DAMAGED };
    std::vector<char> state(bands, PENDING);
    std::mutex lock;
    std::condition_variable changed;
    // next is the first band not yet taken, handed the number the sink is done with; lock guards
    // both, and next never passes handed + slots.
    uint32_t next = 0, handed = 0;
    bool stop = false;
    auto count = [this](uint32_t b) { return std::min<size_t>(size_t(rows_), size_t(height_) - size_t(b) * rows_); };
    // Takes the next band when there is room for it; call with the lock held.
    auto take = [&](uint32_t& b) {
        if (stop || next >= bands || next >= handed + slots) return false;
        b = next++;
        most_held_ = std::max(most_held_, int(next - handed));
        return true;
    };
    auto inflate = [&](uint32_t b) {
        // Filled without the lock: bands in flight are less than slots apart, so no two share a
        // buffer. Setting the state under the lock then publishes the rows.
        std::vector<uint32_t>& rows = slot[b % slots];
        rows.resize(count(b) * width_);
        const bool ok = inflateBand(bytes_.data() + start_[b], start_[b + 1] - start_[b], rows.data(), rows.size());
        {
            std::lock_guard<std::mutex> hold(lock);
            state[b] = ok ? READY : DAMAGED;
        }
        changed.notify_all();
    };
    auto work = [&] {
        for (;;) {
            uint32_t b = 0;
            {
                std::unique_lock<std::mutex> hold(lock);
                // Also wakes when no bands are left or reading stops; take then fails and the
                // worker ends.
                changed.wait(hold, [&] { return stop || next >= bands || next < handed + slots; });
                if (!take(b)) return;
            }
            inflate(b);
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads_; ++i) workers.emplace_back(work);
    bool ok = true;
    for (uint32_t b = 0; b < bands && ok; ++b) {
        {
            std::unique_lock<std::mutex> hold(lock);
            // The calling thread inflates too while its band is not ready.
            for (uint32_t mine = 0; state[b] == PENDING;) {
                // The band taken may be a later one than b. If none can be taken, b is already
                // with another thread, whose notification ends the wait.
                if (take(mine)) {
                    hold.unlock();
                    inflate(mine);
                    hold.lock();
                } else {
                    changed.wait(hold);
                }
            }
            ok = state[b] == READY;
        }
        // The sink runs without the lock, so the others keep inflating meanwhile.
        if (ok) sink(int(b) * rows_, int(count(b)), slot[b % slots].data());
        {
            std::lock_guard<std::mutex> hold(lock);
            // Raised after the sink returns, because this frees the slot for band b + slots, which
            // would overwrite rows still being read.
            handed = b + 1;
            if (!ok) stop = true;
        }
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        stop = true;
    }
    changed.notify_all();
    // The workers refer to this call's locals, so they must end before it returns; one that is
    // busy finishes its band first.
    for (auto& t : workers) t.join();
    if (!ok) TRACE("packed picture refused: a band is damaged");
    return ok;
}

}  // namespace platform
