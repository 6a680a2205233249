#pragma once
// Decodes downloaded pictures off the main thread. One worker thread takes
// the pictures in order, decodes each with PictureDecoder under its limits,
// and hands the outcome to the main loop through MainQueue, as the HTTP
// transport hands over its replies: the main thread only receives a
// finished bitmap (or the reason there is none) at a later drain.
//
// A decode that passes its time limit stops by itself (the decoder checks
// the time as it goes) and is reported as failed; the main thread never
// waits for the worker. The worker is stopped when the program ends:
// pictures still waiting are dropped without a call.

#include <functional>
#include <memory>
#include <string>

#include "core/types/RefCounted.h"
#include "platform/BitmapData.h"
#include "platform/PictureDecoder.h"

namespace platform {

class PictureWorker {
public:
    // Main thread. `bitmap` is null when the bytes gave no picture; `why`
    // then says why, without the address.
    using Done = std::function<void(core::types::Ref<BitmapData> bitmap, const std::string& why)>;

    // The program's one worker.
    static PictureWorker& instance();

    PictureWorker();
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // Any thread. Decodes `bytes` on the worker; `done` runs on the main
    // thread at a later MainQueue drain, never inside this call. `done` is
    // run and destroyed on the main thread only.
    void decode(std::string bytes, const PictureDecoder::Limits& limits, Done done);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
