#include "core/Boot.h"

#include "core/types/Function.h"
#include "core/utils/Static.h"
#include "platform/Stage.h"

namespace core {

using core::types::Function;
using core::types::Ref;
using core::types::Value;

namespace {

Ref<Function>& retry() {
    static Ref<Function> f;
    return f;
}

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
        if (stage && !retry()) {
            retry() = Function::of([](const std::vector<Value>&) {
                tryStart();
                return Value();
            });
            stage->addEventListener(platform::Stage::ENTER_FRAME, retry());
        }
        return;
    }
    if (retry()) {
        stage->removeEventListener(platform::Stage::ENTER_FRAME, retry());
        retry() = nullptr;
    }
    started_ = true;
    std::function<void()> main;
    main.swap(main_);
    if (main) main();
}

void Boot::___reset() {
    if (retry()) {
        if (auto* stage = platform::Stage::current()) stage->removeEventListener(platform::Stage::ENTER_FRAME, retry());
        retry() = nullptr;
    }
    main_ = nullptr;
    started_ = false;
}

}  // namespace core
