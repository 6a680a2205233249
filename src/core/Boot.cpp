/*
 * Holds the given main until the stage has a size, then calls it once. The first attempt is
 * immediate; later ones come from a single frame subscription, cancelled on success.
 */
#include "core/Boot.h"

#include "core/types/Function.h"
#include "core/utils/Static.h"
#include "platform/Stage.h"

namespace core {

using core::types::Function;
using core::types::Ref;
using core::types::Value;

namespace {

// The display frames that try again, while the window is not usable.
core::utils::Static<platform::Subscription> retry;

}  // namespace

void Boot::run(std::function<void()> main) {
    main_ = std::move(main);
    started_ = false;
    tryStart();
}

void Boot::tryStart() {
    platform::Stage* stage = platform::Stage::current();
    const bool usable = stage && stage->stageWidth() > 0 && stage->stageHeight() > 0;
    if (!usable) {
        if (stage && !retry.active()) retry = stage->listen(platform::Stage::ENTER_FRAME, [](const Value&) { tryStart(); });
        return;
    }
    retry.cancel();
    started_ = true;
    std::function<void()> main;
    // Emptied before the call, so a repeated attempt cannot run the same main twice.
    main.swap(main_);
    if (main) main();
}

void Boot::resetStatics() {
    core::utils::Statics::reset(retry, main_, started_);
}

}  // namespace core
