// The picture worker: decoding off the calling thread, outcomes handed over
// at a MainQueue drain in the order asked, a decode past its time limit
// reported as failed.

#include "platform/PictureWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/MainQueue.h"
#include "support/MainLoop.h"
#include "support/PictureFiles.h"

namespace {

using platform::PictureDecoder;
using platform::PictureWorker;

TEST(PictureWorker, HandsOutcomesToTheMainLoopInOrder) {
    auto& queue = platform::MainQueue::instance();
    // The queue is shared by the whole process, so tasks left by an earlier test are run off
    // before this one starts counting.
    queue.drain();
    const auto main = std::this_thread::get_id();
    std::vector<std::string> got;
    auto note = [&](const std::string& name) {
        // The name is captured by value because the callback runs after note() has returned; got
        // is captured by reference and has to outlive the callbacks.
        return [&got, main, name](core::types::Ref<platform::BitmapData> bitmap, const std::string& why) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            got.push_back(name + ": " + (bitmap ? std::to_string(bitmap->width()) + " x " +
                                                      std::to_string(bitmap->height())
                                                : why));
        };
    };
    PictureDecoder::Limits slow;
    slow.timeLimit = std::chrono::milliseconds(-1);  // already past
    PictureWorker::instance().decode(support::jpegFile(30, 20), {}, note("jpeg"));
    PictureWorker::instance().decode("GIF89a\x01\x00\x01\x00", {}, note("gif"));
    // The same picture as the first request with only the time limit changed, so the failure can
    // come from nothing else. Good requests before and after the failing ones show that a failure
    // neither stops the worker nor upsets the order.
    PictureWorker::instance().decode(support::jpegFile(30, 20), slow, note("late"));
    PictureWorker::instance().decode(support::pngFile(5, 6, [](uint32_t, uint32_t) { return 0xFFu; }), {},
                                     note("png"));
    EXPECT_TRUE(got.empty());  // never inside the call
    // Results arrive only as the queue is drained, so the test drains until all four are in.
    ASSERT_TRUE(support::drainUntil([&] { return got.size() == 4; }));
    EXPECT_EQ(got, (std::vector<std::string>{"jpeg: 30 x 20", "gif: not a PNG or JPEG file",
                                             "late: JPEG refused: decoding took too long", "png: 5 x 6"}));
}

}  // namespace
