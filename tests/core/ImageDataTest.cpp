// The image store: region records per image index on both back ends, atlas
// bitmaps made on demand and released for the GPU layer, the atlas lists
// handed to the GPU layer's loader, and picture downloads over HTTP from a
// small server on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ArtData.h"
#include "config/ImageFiles.h"
#include "core/ImageData.h"
#include "core/Stage.h"
#include "core/events/EventData.h"
#include "core/types/Array.h"
#include "core/types/Object.h"
#include "platform/MainQueue.h"
#include "platform/PackedPixels.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"
#include "support/TestImageFiles.h"

namespace {

using core::ImageData;
using config::ImageFiles;
using support::regionRow;
using core::Stage;
using core::display::clip::ClipCache;
using core::events::EventData;
using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using platform::BitmapData;

class ImageStore : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::instance().drain();
        ImageData::resetStatics();
        Stage::usingGpu = false;
        platform::Stage::install(&stage);
        platform::BitmapDecoder::install(&decoder);
        ImageData::init();
    }
    void TearDown() override {
        ImageData::resetStatics();
        platform::MainQueue::instance().drain();
        Stage::usingGpu = false;
        Stage::gpu = nullptr;
        platform::Http::install(nullptr);
        platform::BitmapDecoder::install(nullptr);
        platform::Stage::install(nullptr);
    }

    platform::headless::HeadlessStage stage{640, 1136};
    platform::sdl::SdlBitmapDecoder decoder;
};

// ---- Region records -------------------------------------------------------

// On the native display list every image index of the packed art has one
// record, holding exactly its region: the four full-screen pictures show
// their atlas itself, every other region a copy of its own.
TEST_F(ImageStore, OneRecordPerIndexHoldingExactlyTheRegion) {
    const int n = config::ArtData::regionCount();
    ASSERT_EQ(n, 417);
    int shared = 0;
    for (int i = 0; i < n; ++i) {
        const auto [b, x, y, w, h] = regionRow(i);
        Ref<ClipCache> r = ImageData::getImageByIndex(i);
        ASSERT_TRUE(r) << "image " << i;
        EXPECT_EQ(ImageData::getImageByIndex(i), r);
        ASSERT_TRUE(r->image);
        EXPECT_EQ(r->x, 0);
        EXPECT_EQ(r->y, 0);
        EXPECT_EQ(r->width, w);
        EXPECT_EQ(r->height, h);
        EXPECT_EQ(r->image->width(), w);
        EXPECT_EQ(r->image->height(), h);
        Ref<BitmapData> atlas = ImageData::getBitmapData(b);
        if (r->image == atlas) {
            ++shared;
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
        // The copy took the atlas's pixels as they are.
        for (const auto& [px, py] : {std::pair{0, 0}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1}})
            ASSERT_EQ(r->image->getPixel32(px, py), atlas->getPixel32(x + px, y + py)) << "image " << i;
    }
    EXPECT_EQ(shared, 4);
    EXPECT_EQ(ImageData::getImageByIndex(0)->image, ImageData::getBitmapData(0));
    EXPECT_EQ(ImageData::getBitmapData(0)->width(), 640);
    EXPECT_EQ(ImageData::getBitmapData(0)->height(), 1136);
    // The packed pictures are drawn: the intro backdrop is not empty.
    EXPECT_NE(ImageData::getBitmapData(0)->getPixel32(320, 568) >> 24, 0u);
}

// A region as wide as its bitmap but not as high gets a copy of its own; a
// request without a row gives null and no crash.
TEST_F(ImageStore, PartialRegionsAndMissingRows) {
    const auto paint = [](int w, int h) { return make<BitmapData>(w, h, true, 0xFF112233u); };
    support::TestImageFiles files({{paint, 32, 16}, {nullptr, 8, 8}},
                                  {{0, 0, 0, 32, 16}, {0, 0, 4, 32, 8}, {2, 0, 0, 4, 4}, {1, 0, 0, 8, 8}});
    ImageData::init();
    EXPECT_EQ(ImageData::getImageByIndex(0)->image, ImageData::getBitmapData(0));
    Ref<ClipCache> strip = ImageData::getImageByIndex(1);
    ASSERT_TRUE(strip);
    EXPECT_NE(strip->image, ImageData::getBitmapData(0));
    EXPECT_EQ(strip->image->height(), 8);
    EXPECT_EQ(strip->image->getPixel32(3, 3), 0xFF112233u);
    EXPECT_FALSE(ImageData::getImageByIndex(2));  // bitmap index without an atlas row
    EXPECT_FALSE(ImageData::getImageByIndex(4));
    // A class that makes no bitmap leaves an empty one of the row's size.
    ASSERT_TRUE(ImageData::getImageByIndex(3));
    EXPECT_EQ(ImageData::getBitmapData(1)->width(), 8);
    EXPECT_FALSE(ImageData::getImageByIndex(-1));
    EXPECT_FALSE(ImageData::getBitmapData(7));
}

// On the GPU layer a record holds no bitmap, only the atlas and the
// rectangle; the bitmap is fetched from the store, and released when the
// GPU layer announces the atlas.
TEST_F(ImageStore, GpuRecordsAndAtlasRelease) {
    Stage::usingGpu = true;
    Ref<ClipCache> board = ImageData::getImageByIndex(92);
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->image);
    const auto [b, x, y, w, h] = regionRow(92);
    EXPECT_EQ(board->image_index, b);
    EXPECT_EQ(board->x, x);
    EXPECT_EQ(board->y, y);
    EXPECT_EQ(board->width, w);
    EXPECT_EQ(board->height, h);
    Ref<BitmapData> atlas = board->get_image();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas, ImageData::getBitmapData(b));

    const int picture = ImageData::addExternBitmap(make<BitmapData>(8, 8), "http://pictures/a.png");
    stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, std::to_string(b));
    stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, "20");
    stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, "not a number");
    EXPECT_TRUE(atlas->empty());
    EXPECT_FALSE(ImageData::bitmap_data_list[b]);
    ASSERT_TRUE(ImageData::getBitmapData(20));
    EXPECT_EQ(ImageData::getBitmapData(20)->width(), 8);
    EXPECT_EQ(regionRow(picture)[0], 20);
    // Made again on the next request.
    Ref<BitmapData> again = ImageData::getBitmapData(b);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->empty());

    // On the native display list the announcement frees nothing.
    Stage::usingGpu = false;
    stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, std::to_string(b));
    EXPECT_EQ(ImageData::bitmap_data_list[b], again);
    ImageData::unload();
    EXPECT_EQ(stage.listenerCount(ImageData::EVENT_DISPOSE_ATLAS), 0);
}

TEST_F(ImageStore, LoadTexturesOnEachBackEnd) {
    std::vector<std::string> progress;
    auto onProgress = Function::of([&](const std::vector<Value>& a) {
        progress.push_back(a.at(0).toText() + "/" + a.at(1).toText());
        return Value();
    });
    ImageData::loadTextures({1, 2}, 0, onProgress);
    EXPECT_EQ(progress, std::vector<std::string>{"1/1"});

    Stage::usingGpu = true;
    std::vector<std::string> lists;
    Ref<Function> fetch;
    Ref<Function> progressSeen;
    Stage::gpu = make<Object>();
    Stage::gpu->set("loadTextures", Function::of([&](const std::vector<Value>& a) {
                        lists.push_back(a.at(0).as<Array>()->toString());
                        fetch = a.at(2).asFunction();
                        progressSeen = a.at(3).asFunction();
                        return Value();
                    }));
    ImageData::loadTextures({1, 2}, 0, onProgress);
    std::vector<int> every;
    for (int f = 0; f < 43; ++f) every.push_back(f);
    ImageData::loadTextures(every, 0, onProgress);
    EXPECT_EQ(lists, (std::vector<std::string>{"0,4,6,8,7,5",
                                               "0,4,6,8,7,5,9,2,3,1,12,11,10,13,14,18,15,16,17,19"}));
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->call({Value(19)}).as<BitmapData>(), ImageData::getBitmapData(19));
    EXPECT_EQ(progress.size(), 1u);  // the GPU layer reports its own steps
    // Its steps reach the caller's progress function.
    ASSERT_TRUE(progressSeen);
    progressSeen->call({Value(3), Value(20)});
    EXPECT_EQ(progress.size(), 2u);
    // A GPU layer that goes away mid-load leaves no caller waiting: the load
    // ends as on the native list, once.
    ImageData::finishPendingLoad();
    ImageData::finishPendingLoad();
    EXPECT_EQ(progress, (std::vector<std::string>{"1/1", "3/20", "1/1"}));
    // A load that reported its last step is not ended again.
    ImageData::loadTextures({1, 2}, 0, onProgress);
    progressSeen->call({Value(6), Value(6)});
    ImageData::finishPendingLoad();
    EXPECT_EQ(progress.size(), 4u);
}

// ---- Atlases unpacked ahead ---------------------------------------------

// Atlases prefetched before start give the same bitmaps as atlases made on
// first use; indices without an atlas are passed over, a second prefetch
// of one is no second worker, and a reset with workers under way waits for
// them.
TEST_F(ImageStore, PrefetchedAtlasesAreTheAtlasesMadeOnFirstUse) {
    EXPECT_EQ(ImageData::firstScreenAtlases(), (std::vector<int>{0, 4}));
    ImageData::prefetch({0, 19, -1, 20, 999});
    ImageData::prefetch({19});
    Ref<BitmapData> early0 = ImageData::getBitmapData(0), early19 = ImageData::getBitmapData(19);
    ASSERT_TRUE(early0);
    ASSERT_TRUE(early19);
    ImageData::prefetch({0, 4});  // 0 is made already: only 4 starts
    ImageData::resetStatics();        // while 4 may still be unpacking
    ImageData::init();
    for (auto [atlas, early] : {std::pair{0, early0}, std::pair{19, early19}}) {
        Ref<BitmapData> late = ImageData::getBitmapData(atlas);
        ASSERT_TRUE(late) << atlas;
        ASSERT_NE(late, early) << atlas;
        ASSERT_EQ(late->width(), early->width()) << atlas;
        ASSERT_EQ(late->height(), early->height()) << atlas;
        EXPECT_TRUE(std::equal(late->pixels(), late->pixels() + size_t(late->width()) * late->height(),
                               early->pixels()))
            << atlas;
    }
}

// On the GPU layer a packed atlas's pixels come as bands, read straight
// into its texture: the store makes and keeps no copy of it, nor starts
// unpacking one when told the atlas will be asked for. A copy unpacked
// ahead is handed over whole, and once one is, the other copies unpacked
// ahead go (their atlases come as bands then); "DISPOSE_ATLAS" drops a copy
// unpacked ahead and not asked for.
TEST_F(ImageStore, TheGpuLayerGetsPackedAtlasesAsBandsWithoutCopies) {
    Stage::usingGpu = true;
    Ref<Function> pixels = ImageData::atlasFunction();
    auto bandsOf = [&](int b) { return pixels->call({Value(b)}).as<platform::PackedPixels::Bands>(); };
    for (int b : {0, 4, 10, 11}) {
        Ref<platform::PackedPixels::Bands> bands = bandsOf(b);
        ASSERT_TRUE(bands) << b;
        EXPECT_FALSE(ImageData::bitmap_data_list[b]) << b;
        // The rows are the atlas's own.
        Ref<BitmapData> whole = ImageData::getBitmapData(b);
        ASSERT_TRUE(whole);
        EXPECT_EQ(bands->width(), whole->width());
        EXPECT_EQ(bands->height(), whole->height());
        bool same = true;
        EXPECT_TRUE(bands->read([&](int y, int rows, const uint32_t* words) {
            same = same && std::equal(words, words + size_t(rows) * whole->width(),
                                      whole->pixels() + size_t(y) * whole->width());
        }));
        EXPECT_TRUE(same) << b;
        // While the store holds a copy, the copy is handed over.
        EXPECT_EQ(pixels->call({Value(b)}).as<BitmapData>(), whole) << b;
        stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, std::to_string(b));
        EXPECT_TRUE(bandsOf(b)) << b;
    }
    pixels->call({Value(0), Value(true)});
    EXPECT_TRUE(bandsOf(0));  // nothing started unpacking

    ImageData::prefetch({0, 4, 10});
    Ref<BitmapData> early = pixels->call({Value(4)}).as<BitmapData>();
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->empty());
    for (int b : {0, 10}) EXPECT_TRUE(bandsOf(b)) << b;
    stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, "4");
    EXPECT_TRUE(early->empty());

    ImageData::prefetch({11});
    stage.dispatchEvent(ImageData::EVENT_DISPOSE_ATLAS, "11");
    EXPECT_TRUE(bandsOf(11));
}

// ---- Downloads ----------------------------------------------------------

// A picture served as bytes: the 512 x 512 atlas's PNG file, as the art
// generator wrote it.
std::string pictureBytes() {
    std::ifstream in(std::string(TOL_ART_OUT) + "/ImageBitmap19.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Downloads : public ImageStore {
protected:
    void SetUp() override {
        ImageStore::SetUp();
        platform::Http::install(&http);
    }
    // A waiter that logs "<name> <type> <image index>".
    Ref<Function> waiter(const std::string& name) {
        return Function::of([this, name](const std::vector<Value>& a) {
            auto e = a.empty() ? nullptr : a[0].as<EventData>();
            log.push_back(name + " " + (e ? e->type + " " + e->data.toText() : "?"));
            return Value();
        });
    }

    platform::sdl::CurlHttp http{platform::sdl::CurlHttp::Options{2000, 5000, 8u << 20, 2}};
    std::vector<std::string> log;
};

TEST_F(Downloads, OneDownloadPerPathAndWaitersInOrder) {
    support::LoopbackHttpServer server(
        {{"/me.png", {200, pictureBytes(), std::chrono::milliseconds(150)}}, {"/other.png", {200, pictureBytes()}}},
        8);
    const std::string url = server.url("/me.png");
    ImageData::loadExternImage(url, waiter("a"));
    ImageData::loadExternImage(url, waiter("b"));
    ImageData::loadExternImage(url, waiter("c"));
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(support::drainUntil([&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"a load 417", "b load 417", "c load 417"}));
    EXPECT_EQ(server.served(), 1);
    EXPECT_TRUE(ImageData::extern_events.empty());

    // The picture has a region row and slot 20, and shows like a packed one.
    EXPECT_EQ(regionRow(417), (std::array<int, 5>{20, 0, 0, 512, 512}));
    // Downloaded pictures are kept apart; the generated tables stay as made.
    ASSERT_EQ(ImageData::extern_bitmap_data_list.size(), 1u);
    EXPECT_EQ(ImageData::getBitmapData(20), ImageData::extern_bitmap_data_list[0]);
    EXPECT_EQ(ImageFiles::params->length(), 417u);
    EXPECT_EQ(ImageFiles::regions.size(), 417u);
    EXPECT_TRUE(ImageData::isExternBitmapData(20));
    EXPECT_EQ(ImageData::getImageByIndex(417)->image, ImageData::getBitmapData(20));

    // Asked again: answered before the call returns, with no download.
    ImageData::loadExternImage(url, waiter("d"));
    EXPECT_EQ(log.back(), "d load 417");
    // Another path is the next picture.
    ImageData::loadExternImage(server.url("/other.png"), waiter("e"));
    ASSERT_TRUE(support::drainUntil([&] { return log.size() >= 5; }));
    EXPECT_EQ(log.back(), "e load 418");
    EXPECT_EQ(regionRow(418)[0], 21);
    EXPECT_EQ(server.served(), 2);
}

// Addresses that are not fetched, replies that are no picture or too large,
// and a refused connection: no waiter is called, nothing crashes, and the
// path is not asked for again in the run.
TEST_F(Downloads, FailuresCallNoWaiterAndAreNotRetried) {
    std::string huge(ImageData::MAX_DOWNLOAD_BYTES + 1, 'x');
    // A PNG header declaring 5000 x 5000 pixels, with no pixels after it.
    std::string giant = pictureBytes().substr(0, 33);
    giant[16] = 0, giant[17] = 0, giant[18] = 0x13, giant[19] = char(0x88);
    giant[20] = 0, giant[21] = 0, giant[22] = 0x13, giant[23] = char(0x88);
    support::LoopbackHttpServer server({{"/huge", {200, huge}},
                                        {"/giant.png", {200, giant}},
                                        {"/text", {200, "hello"}},
                                        {"/missing", {404, "not here"}}},
                                       16);
    const std::string refused = "http://127.0.0.1:" + std::to_string(support::LoopbackServer::closedPort()) + "/p.png";
    const std::vector<std::string> paths = {
        "file:///etc/passwd", "ftp://127.0.0.1/p.png", "HTTP://127.0.0.1:1/a b", "", server.url("/huge"),
        server.url("/giant.png"), server.url("/text"), server.url("/missing"), refused,
    };
    for (const auto& p : paths) ImageData::loadExternImage(p, waiter(p));
    ASSERT_TRUE(support::drainUntil([&] {
        for (const auto& p : paths)
            if (ImageData::loaded_list[p] != ImageData::Download::Failed) return false;
        return true;
    }));
    EXPECT_EQ(server.served(), 4);
    // Later requests join nothing and fetch nothing.
    for (const auto& p : paths) ImageData::loadExternImage(p, waiter(p));
    support::drainFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(server.served(), 4);
    EXPECT_TRUE(ImageData::extern_events.empty());
    EXPECT_TRUE(ImageData::extern_image_index.empty());
    EXPECT_TRUE(ImageData::extern_bitmap_data_list.empty());
    // The store still works: a good picture after the failures is 417.
    support::LoopbackHttpServer good({{"/ok.png", {200, pictureBytes()}}});
    ImageData::loadExternImage(good.url("/ok.png"), waiter("ok"));
    ASSERT_TRUE(support::drainUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"ok load 417"});
}

}  // namespace
