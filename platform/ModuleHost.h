#pragma once
// What a bridge module loaded into a fresh code domain needs of the program
// it runs in. Such a module carries its own copy of the platform layer's
// code, and with it its own service slots (empty) and its own trace sink.
// The program hands over the services in force with one of these; the
// module installs them into its own slots, after which `Stage::current()`
// and the others answer there as they do in the program, and its trace
// lines reach the program's sink.
//
//   program: root->get("addToStage").asFunction()->call({ModuleHost::ofCurrent()});
//   module:  if (auto host = args[0].as<ModuleHost>()) host->install();
//
// Both functions are inline on purpose: each runs against the slots of the
// code domain that calls it. The main loop's queue (MainQueue) is not
// handed over; a module posts nothing to it.

#include "core/types/RefCounted.h"
#include "core/utils/Trace.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/TextService.h"
#include "platform/WindowRenderer.h"

namespace platform {

class ModuleHost : public core::types::RefCounted {
public:
    // The services installed in the caller's code domain now.
    static core::types::Ref<ModuleHost> ofCurrent() {
        auto host = core::types::make<ModuleHost>();
        host->stage = Stage::current();
        host->text = TextService::current();
        host->clock = Clock::current();
        host->window = WindowRenderer::current();
        host->trace_ = &core::utils::Trace::sink();
        return host;
    }

    // Installs the services into the caller's code domain. Its trace lines
    // go to the sink of the domain that made this host (read at each line,
    // so a sink swapped there later is followed).
    void install() const {
        Stage::install(stage);
        TextService::install(text);
        Clock::install(clock);
        WindowRenderer::install(window);
        const core::utils::Trace::Sink* program = trace_;
        if (program && program != &core::utils::Trace::sink())
            core::utils::Trace::sink() = [program](const std::string& line) { (*program)(line); };
    }

    Stage* stage = nullptr;
    TextService* text = nullptr;
    Clock* clock = nullptr;
    // The window's drawing device; null headless.
    WindowRenderer* window = nullptr;

private:
    const core::utils::Trace::Sink* trace_ = nullptr;
};

}  // namespace platform
