#pragma once
// The image store. Every picture a node shows is an image index naming a
// bitmap index and a rectangle in that bitmap: the packed pictures' regions
// come first, read from the generated table (config::ImageFiles::regions),
// then one region per picture downloaded by address, covering all of it.
// Bitmap indices below the number of atlas rows (ImageFiles::class_list)
// are the atlases, made on demand by their rows' classes: an embedded
// picture (config::ImageBitmap), decoded here, or any class whose instance
// is a bitmap. The downloaded pictures follow them, kept in a list of their
// own (`extern_bitmap_data_list`); the generated tables are never changed.
//
// On the native display list a region record holds a bitmap that is
// exactly the region (the atlas itself for a region covering all of it, a
// copy otherwise); on the GPU layer it holds only the atlas's index and the
// rectangle, and the GPU layer fetches the atlas's pixels (`pixels`): a
// packed atlas as its bands, which the GPU layer reads straight into its
// texture, so that no copy of the whole atlas lives beside the textures.
// The GPU layer announces "DISPOSE_ATLAS" on the stage once it holds an
// atlas, and the store then drops any copy of its own.
//
// Downloads (`loadExternImage`): only addresses that pass the program's
// address check (platform/WebAddress.h), with a limit on the reply's bytes.
// The reply must be a PNG or JPEG file; it is decoded on the picture worker
// (platform/PictureWorker.h) by decoders made for hostile input, under
// limits on the picture's sides, pixels, chunks and decoding time, and only
// the finished bitmap comes back to the main thread. Anything else, a
// damaged or cut file, or one that takes too long, is a failed download
// (the placeholder stays), traced without the address. A path is
// fetched once per run; its waiters are called once each, in the order they
// asked, when it arrives. A download that fails drops its waiters without
// calling them, and the path is not asked for again during the run.
//
// All static; `init` at start-up, `unload` at the end.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/display/clip/ClipCache.h"
#include "core/events/EventDispatcher.h"
#include "core/types/Function.h"
#include "core/types/RefCounted.h"
#include "core/types/Value.h"
#include "platform/BitmapData.h"
#include "platform/PackedPixels.h"
#include "core/utils/Static.h"

namespace core {

class ImageData {
public:
    static constexpr const char* EVENT_DISPOSE_ATLAS = "DISPOSE_ATLAS";
    // The type of the event a waiter of `loadExternImage` receives.
    static constexpr const char* EVENT_LOAD = "load";

    // Largest reply, and largest picture, a download may bring, and the
    // longest its decoding may take.
    static constexpr std::size_t MAX_DOWNLOAD_BYTES = std::size_t(4) << 20;
    static constexpr int64_t MAX_DOWNLOAD_PIXELS = int64_t(2048) * 2048;
    static constexpr int MAX_DOWNLOAD_SIDE = 4096;
    static constexpr std::chrono::milliseconds DECODE_TIME_LIMIT{2000};

    // Where an image index's pixels are: a bitmap index and a rectangle in
    // pixels from the bitmap's top-left corner.
    struct Region {
        int bitmap;
        int x;
        int y;
        int width;
        int height;
    };

    // Where a download stands.
    enum class Download { Pending, Loaded, Failed };

    // By image index: the region record, or null until first asked for.
    static inline core::utils::Static<std::vector<core::types::Ref<core::display::clip::ClipCache>>> images;
    // By atlas index: the bitmap, or null (an atlas not made yet, or
    // released).
    static inline core::utils::Static<std::vector<core::types::Ref<platform::BitmapData>>> bitmap_data_list;
    // The downloaded pictures in arrival order: bitmap index atlas count +
    // k, image index packed pictures + k.
    static inline core::utils::Static<std::vector<core::types::Ref<platform::BitmapData>>> extern_bitmap_data_list;
    // Every path whose download was started, and how it went.
    static inline core::utils::Static<std::map<std::string, Download>> loaded_list;
    // The image index of each loaded path.
    static inline core::utils::Static<std::map<std::string, int>> extern_image_index;
    // The waiters of each pending path, as "load" listeners.
    static inline core::utils::Static<std::map<std::string, core::types::Ref<core::events::EventDispatcher>>> extern_events;

    // One empty slot per atlas row; listens for "DISPOSE_ATLAS" on the
    // stage; becomes the drawables' image source.
    static void init();
    // Stops listening for "DISPOSE_ATLAS".
    static void unload();

    // Starts unpacking the atlases on worker threads, so that they are
    // ready, or nearly, when first asked for: the first screen's atlases,
    // while the window and its renderer are being set up. An atlas asked
    // for before its worker is done waits for it.
    static void prefetch(const std::vector<int>& atlases);
    // The atlases of the first root frame that lists any: the intro's.
    static std::vector<int> firstScreenAtlases();

    // The bitmap index and rectangle of the image index; none for an index
    // past the packed and downloaded pictures.
    static std::optional<Region> getRegion(int index);
    // The region record of the image index, made on first use; null (with
    // a trace line) for an index without a region or a bitmap.
    static core::types::Ref<core::display::clip::ClipCache> getImageByIndex(int index);
    // The bitmap of the bitmap index, making an atlas on first use or after
    // its release; null for an index without a bitmap.
    static core::types::Ref<platform::BitmapData> getBitmapData(int index);
    // A downloaded picture's bitmap index (at or past the atlas rows).
    static bool isExternBitmapData(int index);
    // Appends the bitmap as the next downloaded picture, with a region of
    // its whole size; records the path's image index and returns it.
    static int addExternBitmap(const core::types::Ref<platform::BitmapData>& bitmap, const std::string& path);
    // Calls `onload` with an EventData "load" carrying the picture's image
    // index: at once when the path is loaded already, else when its
    // download arrives (see the top of this file).
    static void loadExternImage(const std::string& path, const core::types::Ref<core::types::Function>& onload);

    // Preloads the atlases of the root frames: on the native display list
    // `onProgress` (current, total) hears (1, 1) at once; on the GPU layer
    // the frames' atlases, joined in order without repeats, go to the GPU
    // layer's loader, which reports each step. The loader gets the store's
    // atlas function (`atlasFunction`).
    static void loadTextures(const std::vector<int>& frames, double seconds,
                             const core::types::Ref<core::types::Function>& onProgress);
    // The atlas function handed to the GPU layer: (b) gives atlas b's
    // pixels: its bitmap where the store holds one or is unpacking one,
    // else its packed picture, which the GPU layer reads band by band into
    // the texture without a copy of the whole (`packedBands`). (b, true)
    // starts unpacking an atlas that has no packed picture ahead of that,
    // and gives nothing.
    static core::types::Ref<core::types::Function> atlasFunction();
    // What the atlas function's (b) gives: the bitmap, or the packed
    // picture's bands; the GPU layer's images are made from it too.
    static core::types::Value pixels(int b);
    // A load still under way on the GPU layer when the layer goes away ends
    // as on the native display list: its `onProgress` hears (1, 1). Nothing
    // happens when no load is under way.
    static void finishPendingLoad();
    // Has the GPU layer make the atlas from its bitmap.
    static void createAtlas(int index);
    // `createAtlas` for every atlas, on the GPU layer.
    static void loadAllTextures();
    // The "DISPOSE_ATLAS" listener: on the GPU layer, frees the atlas's
    // bitmap named by the decimal text, and one being unpacked ahead for it;
    // a downloaded picture's stays.
    static void on_dispose_atlas(const core::types::Value& data);

    // Back to an empty store, without the downloaded pictures (for tests,
    // which start the program many times in one process); downloads still
    // under way are forgotten.
    static void resetStatics();

private:
    static void downloaded(const std::string& path, uint32_t generation, const std::string& bytes);
    static void decoded(const std::string& path, uint32_t generation,
                        const core::types::Ref<platform::BitmapData>& bitmap, const std::string& why);
    static void failed(const std::string& path, uint32_t generation, const std::string& why);
    static core::types::Ref<platform::BitmapData> makeAtlas(int index);
    // Atlas b's packed picture as bands, for a reader that needs no bitmap;
    // null when the store holds or is making a copy, or the atlas has no
    // packed picture of its row's size.
    static core::types::Ref<platform::PackedPixels::Bands> packedBands(int b);
    // Goes up at every reset and is never reset itself: a download that a
    // previous run started and that ends in this one is told apart.
    static inline uint32_t generation_ = 0;
    // Atlases being unpacked ahead of their first use, by atlas index.
    static inline std::map<int, std::future<core::types::Ref<platform::BitmapData>>> prefetched;
    // The progress function of the GPU load under way, until it reports its
    // last step.
    static inline core::utils::Static<core::types::Ref<core::types::Function>> pending_load;
};

}  // namespace core
