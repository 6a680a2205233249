#include "core/Boot.h"

#include "config/Options.h"
#include "core/Stage.h"
#include "core/display/common/Button.h"
#include "core/events/Event.h"
#include "core/events/KeyboardEvent.h"
#include "core/events/MouseEvent.h"
#include "core/types/Function.h"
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
    startValues();
    started_ = true;
    auto main = std::move(main_);
    main_ = nullptr;
    if (main) main();
}

void Boot::startValues() {
    // In boot order; the rows of other classes are their own initialisers.
    core::display::common::Button::buttons_groups.clear();
    config::Options::IFPS = 1.0 / config::Options::FRAME_RADE;
    Stage::fps = config::Options::FRAME_RADE;
    Stage::root_position = core::types::Point(0, 0);
    Stage::root_scale = core::types::Point(0, 0);
    core::events::Event::event_dispatcher();
    core::events::KeyboardEvent::keys_down.clear();
    core::events::MouseEvent::event_dispatcher();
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
