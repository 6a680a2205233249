// Pictures downloaded by the running program from a server on 127.0.0.1,
// through the real transport and the real decoders: each file that once
// crashed or froze the game is refused or fails (the placeholder stays, no
// waiter is called) while the game ticks on, frame after frame; good PNG
// and JPEG files still arrive.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "config/ArtData.h"
#include "core/ImageData.h"
#include "core/events/EventData.h"
#include "core/types/Function.h"
#include "core/utils/TraceCapture.h"
#include "platform/sdl/CurlHttp.h"
#include "StartupFixture.h"
#include "support/LoopbackServer.h"
#include "support/PictureFiles.h"

namespace {

using core::ImageData;
using core::types::Function;
using core::types::Value;

// The 512 x 512 atlas's PNG file, as the art generator wrote it.
std::string atlasPicture() {
    std::ifstream in(std::string(TOL_ART_OUT) + "/ImageBitmap19.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Served {
    std::string name;
    std::string bytes;
    std::chrono::milliseconds delay{0};
};

void PrintTo(const Served& s, std::ostream* os) {
    *os << s.name;
}

std::vector<Served> refusedFiles() {
    std::vector<Served> out;
    for (auto& bad : support::badPictures()) out.push_back({bad.name, bad.bytes});
    const std::string atlas = atlasPicture();
    out.push_back({"PngCutInHalf", atlas.substr(0, atlas.size() / 2)});
    // The server answers after the transport's time limit.
    out.push_back({"ServerStallsPastTheTimeLimit", atlas, std::chrono::milliseconds(2500)});
    return out;
}

class PictureDownload : public test_core::StartupFixture, public ::testing::WithParamInterface<Served> {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        previous_ = platform::Http::install(&http_);
        boot();
    }
    void TearDown() override {
        platform::Http::install(previous_);
        StartupFixture::TearDown();
    }

    // Runs display frames (the clock one frame on each time) until the
    // path's download is no longer pending; every frame must tick.
    ImageData::Download runUntilSettled(const std::string& url) {
        double ms = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            ms += 1000.0 / 60;
            EXPECT_GE(frameAt(ms), 1) << "frame " << frame << " ran no tick";
            const auto state = ImageData::loaded_list[url];
            if (state != ImageData::Download::Pending) return state;
            platform::MainQueue::instance().wait(std::chrono::milliseconds(5));
        }
        return ImageData::Download::Pending;
    }

    platform::sdl::CurlHttp http_{platform::sdl::CurlHttp::Options{1000, 1500, 8u << 20, 2}};
    platform::Http* previous_ = nullptr;
};

TEST_P(PictureDownload, IsRefusedAndTheGameTicksOn) {
    const Served& file = GetParam();
    support::LoopbackHttpServer server({{"/picture", {200, file.bytes, file.delay}}});
    const std::string url = server.url("/picture");
    int called = 0;
    testing_support::TraceCapture trace;
    ImageData::loadExternImage(url, Function::of([&](const std::vector<Value>&) {
                                   ++called;
                                   return Value();
                               }));
    EXPECT_EQ(runUntilSettled(url), ImageData::Download::Failed);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(ImageData::extern_image_index.empty());
    // No picture was kept: image indices past the packed art stay empty.
    EXPECT_TRUE(ImageData::extern_bitmap_data_list.empty());
    EXPECT_FALSE(ImageData::getRegion(config::ArtData::regionCount()));
    // One trace of the failure, and none names the address.
    EXPECT_EQ(trace.count("picture download failed"), 1u);
    EXPECT_EQ(trace.count("127.0.0.1"), 0u);
    // Still ticking afterwards.
    EXPECT_GE(frameAt(100000), 1);
}

INSTANTIATE_TEST_SUITE_P(Reproducers, PictureDownload, ::testing::ValuesIn(refusedFiles()),
                         [](const ::testing::TestParamInfo<Served>& info) { return info.param.name; });

class GoodPictureDownload : public PictureDownload {};

TEST_F(GoodPictureDownload, PngAndJpegArrive) {
    support::LoopbackHttpServer server(
        {{"/atlas.png", {200, atlasPicture()}}, {"/photo.jpg", {200, support::jpegFile(200, 150, true)}}});
    std::vector<std::string> got;
    auto waiter = [&](const std::string& name) {
        return Function::of([&got, name](const std::vector<Value>& a) {
            auto e = a.empty() ? nullptr : a[0].as<core::events::EventData>();
            got.push_back(name + " " + (e ? e->data.toText() : "?"));
            return Value();
        });
    };
    ImageData::loadExternImage(server.url("/atlas.png"), waiter("png"));
    EXPECT_EQ(runUntilSettled(server.url("/atlas.png")), ImageData::Download::Loaded);
    ImageData::loadExternImage(server.url("/photo.jpg"), waiter("jpeg"));
    EXPECT_EQ(runUntilSettled(server.url("/photo.jpg")), ImageData::Download::Loaded);
    ASSERT_EQ(got.size(), 2u);
    const int png = ImageData::extern_image_index[server.url("/atlas.png")];
    const int jpeg = ImageData::extern_image_index[server.url("/photo.jpg")];
    EXPECT_EQ(got, (std::vector<std::string>{"png " + std::to_string(png), "jpeg " + std::to_string(jpeg)}));
    auto photo = ImageData::getImageByIndex(jpeg);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->image->width(), 200);
    EXPECT_EQ(photo->image->height(), 150);
}

}  // namespace
