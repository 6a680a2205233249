#pragma once
// The application stage: the window the game lives in. It reports, as named
// events (window events only; input comes typed, platform/Input.h), each display frame ("enterFrame"), focus lost and regained
// ("deactivate", "activate"), a change of its size ("resize") or of the
// full-screen state ("fullScreen"), and the end of the run ("unload"). Other
// parts of the program announce their own events on it too (an atlas
// released by the GPU layer).
//
// A listener is a Function called with two arguments: the event's name and
// its payload (null for the stage's own events). Listeners run in the order
// they were added; a listener is added at most once per name; a listener
// removed during a dispatch is not called later in it, one added during a
// dispatch is called from the next one on. The engine listens through
// `listen`, whose subscription removes the listener at its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/types/Function.h"
#include "core/types/Value.h"
#include "platform/Service.h"
#include "platform/Subscription.h"

namespace platform {

class Stage : public Service<Stage> {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* FULL_SCREEN = "fullScreen";
    static constexpr const char* UNLOAD = "unload";

    // Logic ticks and display frames both run at this rate.
    static constexpr double FRAME_RATE = 60;

    // The size of the drawing area in window pixels; 0 while there is none.
    virtual int stageWidth() const = 0;
    virtual int stageHeight() const = 0;

    virtual bool fullScreen() const = 0;
    // Asks for full screen or a window; "fullScreen" and "resize" follow
    // when the state changes.
    virtual void setFullScreen(bool on) = 0;

    // The plain colour behind everything drawn, as 0xRRGGBB.
    virtual void setBackdrop(uint32_t rgb) = 0;
    virtual uint32_t backdrop() const = 0;

    void addEventListener(const std::string& type, const core::types::Ref<core::types::Function>& listener);
    void removeEventListener(const std::string& type, const core::types::Ref<core::types::Function>& listener);
    bool hasEventListener(const std::string& type, const core::types::Ref<core::types::Function>& listener) const;
    // How many listeners the name has (all names when empty).
    int listenerCount(const std::string& type = {}) const;
    void dispatchEvent(const std::string& type, const core::types::Value& data = {});
    // Calls `fn` with the payload of each event of the name, until the
    // subscription ends (after the stage's end it does nothing more).
    [[nodiscard]] Subscription listen(const std::string& type, std::function<void(const core::types::Value&)> fn);

    Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    ~Stage() override;

    // The largest window of the design's proportion that fits a screen area
    // of the given size, leaving a margin for the window's frame; at least
    // 1 x 1.
    struct Size {
        int width = 0;
        int height = 0;
    };
    static Size fitToScreen(int screenWidth, int screenHeight, int designWidth, int designHeight);

    // True once "unload" has been dispatched: the stage sends nothing more.
    bool unloaded() const { return unloaded_; }

protected:
    // One display frame: the work handed over to the main loop runs first,
    // then "enterFrame". Implementations call it once per display frame.
    void runDisplayFrame();
    // Announces the end of the run, once.
    void runUnload();

private:
    struct Entry {
        std::string type;
        core::types::Ref<core::types::Function> listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    bool unloaded_ = false;
    // Tells subscriptions whether the stage still stands.
    std::shared_ptr<Stage*> self_ = std::make_shared<Stage*>(this);
};

}  // namespace platform
