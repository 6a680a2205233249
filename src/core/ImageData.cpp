#include "core/ImageData.h"

#include <algorithm>
#include <array>
#include <span>

#include "config/ImageBitmap.h"
#include "config/ImageFiles.h"
#include "core/Stage.h"
#include "core/display/clip/IImageSource.h"
#include "core/events/EventData.h"
#include "core/events/Listener.h"
#include "core/types/Array.h"
#include "core/types/Numbers.h"
#include "core/utils/Static.h"
#include "core/utils/Class.h"
#include "core/utils/Trace.h"
#include "platform/BitmapDecoder.h"
#include "platform/PictureWorker.h"
#include "platform/Http.h"
#include "platform/PackedPixels.h"
#include "platform/Stage.h"
#include "platform/WebAddress.h"

namespace core {

using config::ImageFiles;
using core::display::clip::ClipCache;
using core::display::clip::IImageSource;
using core::events::EventData;
using core::events::EventDispatcher;
using core::events::Listener;
using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Numbers;
using core::types::Ref;
using core::types::Value;
using platform::BitmapData;

namespace {

// The store as the drawables see it.
class Source : public IImageSource {
public:
    Ref<ClipCache> getImageByIndex(int index) override { return ImageData::getImageByIndex(index); }
    Ref<BitmapData> getBitmapData(int index) override { return ImageData::getBitmapData(index); }
    Value getPixels(int index) override { return ImageData::pixels(index); }
};
Source source;

// The stage the "DISPOSE_ATLAS" listener was added to, and the listener.
// "DISPOSE_ATLAS" on the window, listened to from `init` to `unload`.
core::utils::Static<platform::Subscription> dispose_listener;

// Threads that unpack one atlas's bands at once.
constexpr int UNPACK_THREADS = 4;

// The packed pixels of the atlas row's picture class; empty when it has
// none (or makes a bitmap of its own).
std::span<const unsigned char> packedOf(const std::array<Value, 5>& row) {
    Ref<core::utils::Class> cls = row[0].as<core::utils::Class>();
    const Value made = cls && cls->factory ? cls->factory({row[1], row[2], row[3], row[4]}) : Value();
    Ref<config::ImageBitmap> picture = made.as<config::ImageBitmap>();
    return picture ? picture->packed() : std::span<const unsigned char>();
}

int atlasCount() {
    return ImageFiles::class_list ? static_cast<int>(ImageFiles::class_list->length()) : 0;
}

int packedCount() {
    return static_cast<int>(ImageFiles::regions.size());
}

int regionCount() {
    return packedCount() + static_cast<int>(ImageData::extern_bitmap_data_list.size());
}

// Row n of a table of rows, its first values as whole numbers.
template <size_t N>
bool readRow(const Ref<Array>& table, int n, std::array<Value, N>& out) {
    Ref<Array> row = table ? table->at(static_cast<size_t>(n)).as<Array>() : nullptr;
    if (!row || row->length() < N) return false;
    for (size_t i = 0; i < N; ++i) out[i] = row->at(i);
    return true;
}

}  // namespace

// ---- Life ----------------------------------------------------------------

void ImageData::init() {
    if (static_cast<int>(bitmap_data_list.size()) < atlasCount()) bitmap_data_list.resize(atlasCount());
    platform::Stage* stage = Stage::stage ? Stage::stage.get() : platform::Stage::current();
    if (stage && !dispose_listener.active())
        dispose_listener = stage->listen(EVENT_DISPOSE_ATLAS, [](const Value& atlas) { on_dispose_atlas(atlas); });
    IImageSource::install(&source);
}

void ImageData::unload() {
    dispose_listener.cancel();
}

void ImageData::prefetch(const std::vector<int>& atlases) {
    for (int b : atlases) {
        std::array<Value, 5> row;
        if (b < 0 || prefetched.count(b) || !readRow(ImageFiles::class_list, b, row)) continue;
        if (b < static_cast<int>(bitmap_data_list.size()) && bitmap_data_list[b]) continue;
        const auto packed = packedOf(row);
        if (packed.empty()) continue;
        // The bytes are the program's own, alive for the whole run; the
        // bitmap made there is handed over whole through the future.
        prefetched[b] = std::async(std::launch::async,
                                   [packed] { return platform::PackedPixels::unpack(packed, UNPACK_THREADS); });
    }
}

std::vector<int> ImageData::firstScreenAtlases() {
    std::vector<int> out;
    if (!ImageFiles::by_frames) return out;
    // The first root frame that lists any: the frames before it show none.
    for (const Value& frame : ImageFiles::by_frames->items) {
        Ref<Array> list = frame.as<Array>();
        if (!list || list->items.empty()) continue;
        for (const Value& v : list->items) out.push_back(v.toInt());
        break;
    }
    return out;
}

void ImageData::resetStatics() {
    unload();
    for (auto& [b, pending] : prefetched)
        if (pending.valid()) pending.wait();
    prefetched.clear();
    if (IImageSource::current() == &source) IImageSource::install(nullptr);
    core::utils::Statics::reset(images, bitmap_data_list, loaded_list, extern_image_index, extern_events,
                                extern_bitmap_data_list, pending_load);
    ++generation_;
}

// ---- Regions and bitmaps -------------------------------------------------

std::optional<ImageData::Region> ImageData::getRegion(int n) {
    if (n < 0) return std::nullopt;
    if (n < packedCount()) {
        const config::ArtData::Region& r = ImageFiles::regions[static_cast<size_t>(n)];
        return Region{r.atlas, r.x, r.y, r.width, r.height};
    }
    const size_t k = static_cast<size_t>(n - packedCount());
    if (k >= extern_bitmap_data_list.size()) return std::nullopt;
    const Ref<BitmapData>& picture = extern_bitmap_data_list[k];
    return Region{atlasCount() + static_cast<int>(k), 0, 0, picture ? picture->width() : 0,
                  picture ? picture->height() : 0};
}

Ref<ClipCache> ImageData::getImageByIndex(int n) {
    const auto region = getRegion(n);
    if (!region) {
        TRACE("no region for image ", n);
        return nullptr;
    }
    if (static_cast<int>(images.size()) <= n) images.resize(static_cast<size_t>(regionCount()));
    if (images[n]) return images[n];

    const int b = region->bitmap, x = region->x, y = region->y, w = region->width, h = region->height;
    Ref<ClipCache> record;
    if (Stage::usingGpu) {
        record = make<ClipCache>(nullptr, b, x, y, w, h);
    } else {
        Ref<BitmapData> bitmap = getBitmapData(b);
        if (!bitmap || bitmap->empty()) {
            TRACE("no bitmap for image ", n);
            return nullptr;
        }
        if (w != bitmap->width() || h != bitmap->height()) {
            // A region of its own, the pixels taken as they are.
            Ref<BitmapData> own = make<BitmapData>(w, h, true, 0);
            if (own->empty()) return nullptr;
            own->copyPixels(*bitmap, x, y, w, h, 0, 0);
            bitmap = own;
        }
        record = make<ClipCache>(bitmap, n, 0, 0, bitmap->width(), bitmap->height());
    }
    images[n] = record;
    return record;
}

Ref<BitmapData> ImageData::getBitmapData(int b) {
    if (b < 0) return nullptr;
    if (b < atlasCount()) {
        if (static_cast<int>(bitmap_data_list.size()) <= b) bitmap_data_list.resize(atlasCount());
        if (!bitmap_data_list[b]) bitmap_data_list[b] = makeAtlas(b);
        return bitmap_data_list[b];
    }
    const size_t k = static_cast<size_t>(b - atlasCount());
    return k < extern_bitmap_data_list.size() ? extern_bitmap_data_list[k] : nullptr;
}

// The row's class made with the row's four values: a bitmap, or an embedded
// picture unpacked into a bitmap of the row's size (ready already when it
// was prefetched).
Ref<BitmapData> ImageData::makeAtlas(int b) {
    std::array<Value, 5> row;
    if (!readRow(ImageFiles::class_list, b, row)) return nullptr;
    const int w = row[1].toInt(), h = row[2].toInt();
    const bool transparent = row[3].toBool();
    const uint32_t fill = static_cast<uint32_t>(row[4].toInt());
    Ref<BitmapData> decoded;
    if (auto pending = prefetched.find(b); pending != prefetched.end()) {
        decoded = pending->second.get();
        prefetched.erase(pending);
        // On the GPU layer a copy lives only until its texture is made, and
        // the textures made meanwhile take room beside the copies unpacked
        // ahead: the others go, and their atlases come band by band later.
        if (Stage::usingGpu) {
            for (auto& [other, copy] : prefetched)
                if (copy.valid()) copy.wait();
            prefetched.clear();
        }
    } else {
        Ref<core::utils::Class> cls = row[0].as<core::utils::Class>();
        const Value made =
            cls && cls->factory ? cls->factory({Value(w), Value(h), Value(transparent), row[4]}) : Value();
        if (Ref<BitmapData> bitmap = made.as<BitmapData>()) return bitmap;
        Ref<config::ImageBitmap> picture = made.as<config::ImageBitmap>();
        if (!picture) {
            TRACE("atlas ", b, " has no picture class");
            return make<BitmapData>(w, h, transparent, fill);
        }
        if (const auto packed = picture->packed(); !packed.empty())
            decoded = platform::PackedPixels::unpack(packed, UNPACK_THREADS);
    }
    if (decoded && decoded->width() == w && decoded->height() == h && decoded->transparent() == transparent)
        return decoded;
    Ref<BitmapData> out = make<BitmapData>(w, h, transparent, fill);
    if (!decoded) {
        TRACE("atlas ", b, " could not be decoded");
        return out;
    }
    out->copyPixels(*decoded, 0, 0, decoded->width(), decoded->height(), 0, 0);
    return out;
}

bool ImageData::isExternBitmapData(int b) {
    return b >= atlasCount();
}

int ImageData::addExternBitmap(const Ref<BitmapData>& bitmap, const std::string& path) {
    const int index = regionCount();
    extern_bitmap_data_list.push_back(bitmap);
    extern_image_index[path] = index;
    return index;
}

// ---- Downloads -----------------------------------------------------------

void ImageData::loadExternImage(const std::string& path, const Ref<Function>& onload) {
    if (auto it = extern_image_index.find(path); it != extern_image_index.end()) {
        if (onload) onload->call({Value(make<EventData>(EVENT_LOAD, it->second))});
        return;
    }
    if (auto it = loaded_list.find(path); it != loaded_list.end()) {
        // Pending: one more waiter. Failed: it stays so for the run.
        if (it->second == Download::Pending && onload)
            extern_events[path]->addEventListener(EVENT_LOAD, Listener::of(onload));
        return;
    }
    if (!platform::WebAddress::isValid(path)) {
        TRACE("picture address refused (not a well-formed http or https address)");
        loaded_list[path] = Download::Failed;
        return;
    }
    platform::Http* http = platform::Http::current();
    if (!http) {
        TRACE("no HTTP transport: picture not fetched");
        loaded_list[path] = Download::Failed;
        return;
    }
    loaded_list[path] = Download::Pending;
    Ref<EventDispatcher> waiters = make<EventDispatcher>();
    if (onload) waiters->addEventListener(EVENT_LOAD, Listener::of(onload));
    extern_events[path] = waiters;
    const uint32_t generation = generation_;
    http->getBytes(
        path, MAX_DOWNLOAD_BYTES,
        [path, generation](const std::string& bytes) { downloaded(path, generation, bytes); },
        [path, generation](const std::string& why) { failed(path, generation, why); });
}

// The bytes go to the picture worker; the main thread only takes the
// finished bitmap.
void ImageData::downloaded(const std::string& path, uint32_t generation, const std::string& bytes) {
    if (generation != generation_) return;
    platform::PictureDecoder::Limits limits;
    limits.maxPixels = MAX_DOWNLOAD_PIXELS;
    limits.maxSide = MAX_DOWNLOAD_SIDE;
    limits.maxChunkBytes = MAX_DOWNLOAD_BYTES;
    limits.timeLimit = DECODE_TIME_LIMIT;
    platform::PictureWorker::instance().decode(
        bytes, limits, [path, generation](Ref<BitmapData> bitmap, const std::string& why) {
            decoded(path, generation, bitmap, why);
        });
}

void ImageData::decoded(const std::string& path, uint32_t generation, const Ref<BitmapData>& bitmap,
                        const std::string& why) {
    if (generation != generation_) return;
    if (!bitmap) {
        failed(path, generation, why);
        return;
    }
    const int index = addExternBitmap(bitmap, path);
    loaded_list[path] = Download::Loaded;
    Ref<EventDispatcher> waiters;
    if (auto it = extern_events.find(path); it != extern_events.end()) {
        waiters = it->second;
        extern_events.erase(it);
    }
    if (!waiters) return;
    waiters->invoke(make<EventData>(EVENT_LOAD, index));
    waiters->clear();
}

void ImageData::failed(const std::string& path, uint32_t generation, const std::string& why) {
    if (generation != generation_) return;
    // No trace of the address: it may carry the player's tokens.
    TRACE("picture download failed: ", why);
    loaded_list[path] = Download::Failed;
    extern_events.erase(path);
}

// ---- The GPU layer's atlases ---------------------------------------------

void ImageData::loadTextures(const std::vector<int>& frames, double seconds, const Ref<Function>& onProgress) {
    if (!Stage::usingGpu) {
        if (onProgress) onProgress->call({Value(1), Value(1)});
        return;
    }
    std::vector<int> seen;
    for (int f : frames) {
        Ref<Array> atlases = f >= 0 && ImageFiles::by_frames ? ImageFiles::by_frames->at(size_t(f)).as<Array>() : nullptr;
        if (!atlases) continue;
        for (const Value& v : atlases->items) {
            const int a = v.toInt();
            if (std::find(seen.begin(), seen.end(), a) == seen.end()) seen.push_back(a);
        }
    }
    Ref<Array> list = make<Array>();
    list->items.assign(seen.begin(), seen.end());
    Ref<Function> getBitmap = atlasFunction();
    std::vector<Value> args;
    args.reserve(4);
    args.emplace_back(list);
    args.emplace_back(seconds);
    args.emplace_back(getBitmap);
    // The load is remembered until its last step, so that a GPU layer that
    // fails meanwhile does not leave its caller waiting for ever.
    pending_load = onProgress;
    Ref<Function> progress = onProgress;
    args.emplace_back(Function::of([progress](const std::vector<Value>& a) {
        const bool last = a.size() > 1 && a[0].toInt() >= a[1].toInt();
        if (last && pending_load.get() == progress.get()) pending_load = nullptr;
        if (progress) progress->call(a);
        return Value();
    }));
    Stage::callGpu("loadTextures", args);
}

Ref<platform::PackedPixels::Bands> ImageData::packedBands(int b) {
    if (b < 0 || b >= atlasCount()) return nullptr;
    // A copy made already (or being made) is handed over whole.
    if ((b < static_cast<int>(bitmap_data_list.size()) && bitmap_data_list[b]) || prefetched.count(b)) return nullptr;
    std::array<Value, 5> row;
    if (!readRow(ImageFiles::class_list, b, row)) return nullptr;
    const auto packed = packedOf(row);
    int w = 0, h = 0;
    // The bands are read as the bitmap would be: only a transparent
    // picture of the row's own size.
    if (packed.empty() || !platform::PackedPixels::size(packed, w, h) || w != row[1].toInt() ||
        h != row[2].toInt() || !row[3].toBool())
        return nullptr;
    return platform::PackedPixels::Bands::of(packed, UNPACK_THREADS);
}

Ref<Function> ImageData::atlasFunction() {
    // With a second argument true the GPU layer only says that it will ask
    // for the atlas soon: its unpacking starts on the worker threads.
    return Function::of([](const std::vector<Value>& args) {
        const int b = args.empty() ? -1 : args[0].toInt();
        if (args.size() > 1 && args[1].toBool()) {
            if (b >= 0 && b < atlasCount() && !packedBands(b)) prefetch({b});
            return Value();
        }
        return pixels(b);
    });
}

Value ImageData::pixels(int b) {
    Ref<platform::PackedPixels::Bands> bands = packedBands(b);
    return bands ? Value(bands) : Value(getBitmapData(b));
}

void ImageData::finishPendingLoad() {
    Ref<Function> progress = pending_load;
    pending_load = nullptr;
    if (progress) progress->call({Value(1), Value(1)});
}

void ImageData::createAtlas(int index) {
    Stage::callGpu("createAtlas", {Value(index), Value(getBitmapData(index))});
}

void ImageData::loadAllTextures() {
    if (!Stage::usingGpu) return;
    for (int i = 0; i < atlasCount(); ++i) createAtlas(i);
}

void ImageData::on_dispose_atlas(const Value& data) {
    if (!Stage::usingGpu) return;
    const int b = Numbers::parseInt(data.toText());
    if (b < 0 || isExternBitmapData(b) || b >= static_cast<int>(bitmap_data_list.size())) return;  // atlases only
    if (Ref<BitmapData> bitmap = bitmap_data_list[b]) {
        bitmap->dispose();
        bitmap_data_list[b] = nullptr;
    }
    // A copy unpacked ahead and not asked for: the GPU layer holds the
    // atlas (or made it released) and asks for its pixels again when it
    // needs them.
    if (auto pending = prefetched.find(b); pending != prefetched.end()) {
        if (pending->second.valid()) pending->second.wait();
        prefetched.erase(pending);
    }
}

}  // namespace core
