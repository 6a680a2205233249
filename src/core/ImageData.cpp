#include "core/ImageData.h"

#include <algorithm>
#include <array>
#include <cctype>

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
#include "platform/Http.h"
#include "platform/Stage.h"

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
};
Source source;

// The stage the "DISPOSE_ATLAS" listener was added to, and the listener.
// "DISPOSE_ATLAS" on the window, listened to from `init` to `unload`.
core::utils::Static<platform::Subscription> dispose_listener;

int atlasCount() {
    return ImageFiles::class_list ? static_cast<int>(ImageFiles::class_list->length()) : 0;
}

int regionCount() {
    return ImageFiles::params ? static_cast<int>(ImageFiles::params->length()) : 0;
}

// Row n of a table of rows, its first values as whole numbers.
template <size_t N>
bool readRow(const Ref<Array>& table, int n, std::array<Value, N>& out) {
    Ref<Array> row = table ? table->at(static_cast<size_t>(n)).as<Array>() : nullptr;
    if (!row || row->length() < N) return false;
    for (size_t i = 0; i < N; ++i) out[i] = row->at(i);
    return true;
}

// Only addresses of the web, with no control characters or blanks in them.
bool downloadable(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t scheme = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
    if (scheme == 0 || url.size() <= scheme) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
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

void ImageData::___reset() {
    unload();
    if (IImageSource::current() == &source) IImageSource::install(nullptr);
    images.clear();
    bitmap_data_list.clear();
    loaded_list.clear();
    extern_image_index.clear();
    extern_events.clear();
    ++___generation;
    if (ImageFiles::params && regionCount() > ImageFiles::___pictureCount())
        ImageFiles::params->items.resize(static_cast<size_t>(ImageFiles::___pictureCount()));
}

// ---- Regions and bitmaps -------------------------------------------------

Ref<ClipCache> ImageData::getImageByIndex(int n) {
    std::array<Value, 5> row;
    if (n < 0 || !readRow(ImageFiles::params, n, row)) {
        TRACE("no region for image ", n);
        return nullptr;
    }
    if (static_cast<int>(images.size()) <= n) images.resize(static_cast<size_t>(regionCount()));
    if (images[n]) return images[n];

    const int b = row[0].toInt(), x = row[1].toInt(), y = row[2].toInt(), w = row[3].toInt(), h = row[4].toInt();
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
    }
    return b < static_cast<int>(bitmap_data_list.size()) ? bitmap_data_list[b] : nullptr;
}

// The row's class made with the row's four values: a bitmap, or an embedded
// picture decoded into a bitmap of the row's size.
Ref<BitmapData> ImageData::makeAtlas(int b) {
    std::array<Value, 5> row;
    if (!readRow(ImageFiles::class_list, b, row)) return nullptr;
    const int w = row[1].toInt(), h = row[2].toInt();
    const bool transparent = row[3].toBool();
    const uint32_t fill = static_cast<uint32_t>(row[4].toInt());
    Ref<core::utils::Class> cls = row[0].as<core::utils::Class>();
    const Value made = cls && cls->factory ? cls->factory({Value(w), Value(h), Value(transparent), row[4]}) : Value();
    if (Ref<BitmapData> bitmap = made.as<BitmapData>()) return bitmap;

    Ref<BitmapData> out = make<BitmapData>(w, h, transparent, fill);
    Ref<config::ImageBitmap> picture = made.as<config::ImageBitmap>();
    if (!picture) {
        TRACE("atlas ", b, " has no picture class");
        return out;
    }
    const auto png = picture->png();
    platform::BitmapDecoder* decoder = platform::BitmapDecoder::current();
    Ref<BitmapData> decoded = decoder && !png.empty() ? decoder->decode(png.data(), png.size()) : nullptr;
    if (!decoded) {
        TRACE("atlas ", b, " could not be decoded");
        return out;
    }
    if (decoded->width() == w && decoded->height() == h && decoded->transparent() == transparent) return decoded;
    out->copyPixels(*decoded, 0, 0, decoded->width(), decoded->height(), 0, 0);
    return out;
}

bool ImageData::isExternBitmapData(int b) {
    return b >= atlasCount();
}

int ImageData::addExternBitmap(const Ref<BitmapData>& bitmap, const std::string& path) {
    // Loaded pictures come after every atlas slot.
    if (static_cast<int>(bitmap_data_list.size()) < atlasCount()) bitmap_data_list.resize(atlasCount());
    if (!ImageFiles::params) ImageFiles::params = make<Array>();
    const int index = regionCount();
    const int slot = static_cast<int>(bitmap_data_list.size());
    const int w = bitmap ? bitmap->width() : 0, h = bitmap ? bitmap->height() : 0;
    Ref<Array> row = make<Array>();
    for (int v : {slot, 0, 0, w, h}) row->items.emplace_back(v);
    ImageFiles::params->items.emplace_back(row);
    bitmap_data_list.push_back(bitmap);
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
    if (!downloadable(path)) {
        TRACE("picture address refused (only http and https are fetched)");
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
    const uint32_t generation = ___generation;
    http->getBytes(
        path, MAX_DOWNLOAD_BYTES,
        [path, generation](const std::string& bytes) { downloaded(path, generation, bytes); },
        [path, generation](const std::string& why) { failed(path, generation, why); });
}

void ImageData::downloaded(const std::string& path, uint32_t generation, const std::string& bytes) {
    if (generation != ___generation) return;
    platform::BitmapDecoder* decoder = platform::BitmapDecoder::current();
    Ref<BitmapData> bitmap =
        decoder ? decoder->decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), MAX_DOWNLOAD_PIXELS)
                : nullptr;
    if (!bitmap) {
        failed(path, generation, decoder ? "not a picture that may be shown" : "no picture decoder");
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
    if (generation != ___generation) return;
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
    Ref<Function> getBitmap = Function::of([](const std::vector<Value>& args) {
        return Value(getBitmapData(args.empty() ? -1 : args[0].toInt()));
    });
    std::vector<Value> args;
    args.reserve(4);
    args.emplace_back(list);
    args.emplace_back(seconds);
    args.emplace_back(getBitmap);
    args.emplace_back(onProgress);
    Stage::___callGpu("loadTextures", args);
}

void ImageData::createAtlas(int index) {
    Stage::___callGpu("createAtlas", {Value(index), Value(getBitmapData(index))});
}

void ImageData::loadAllTextures() {
    if (!Stage::usingGpu) return;
    for (int i = 0; i < atlasCount(); ++i) createAtlas(i);
}

void ImageData::on_dispose_atlas(const Value& data) {
    if (!Stage::usingGpu) return;
    const int b = Numbers::parseInt(data.toText());
    if (b < 0 || isExternBitmapData(b) || b >= static_cast<int>(bitmap_data_list.size())) return;
    if (Ref<BitmapData> bitmap = bitmap_data_list[b]) {
        bitmap->dispose();
        bitmap_data_list[b] = nullptr;
    }
}

}  // namespace core
