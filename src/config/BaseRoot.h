#pragma once
// The application root: the screen machine over the root timeline (intro,
// lobby, match) and the owner of the services for the whole run. Reached as
// `BaseRoot::base_root`. `core::Root` is its one subclass and builds it.
//
// STAND-IN NODE. The scene graph is not in this tree yet, so the root is
// its own minimal node: a name, its dispatcher, the window container's
// placement, and a timeline of labelled frames that plays one frame per
// "animation" tick and runs frame callbacks. When the scene graph lands,
// BaseRoot derives from the event-handling node instead and the block marked
// "stand-in" below goes away; `create`, `construct`, `set_root`, the
// timeline calls and the dispatcher keep their names there.

#include <functional>
#include <string>
#include <vector>

#include "core/display/IDisplayObject.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/events/IEventNode.h"
#include "core/types/RefCounted.h"

namespace config {

class BaseRoot : public core::events::IEventNode {
public:
    static constexpr const char* EVENT_STOP = "event_stop";
    static constexpr int FRAME_NONE = 0;
    static inline int FRAME_HEADBAND = 0;
    static inline int FRAME_LOBBY = 0;
    static inline int FRAME_GAME = 0;

    // The one application root, set by its constructor.
    static inline core::types::Ref<BaseRoot> base_root;

    // Asks for a screen (one of the three labelled frames).
    void setFrame(int index);
    // The arrival callback of the labelled frames.
    void event_stop();

    // The frame last asked for with `setFrame`.
    int prev_frame_index = 0;
    bool first_play = false;

    // ---- stand-in node ------------------------------------------------
    template <class T, class... A>
    static core::types::Ref<T> create(A&&... args) {
        core::types::Ref<T> node(new T(std::forward<A>(args)...));
        static_cast<BaseRoot*>(node.get())->construct();
        return node;
    }
    ~BaseRoot() override;

    // The window-side container of the root: the window's scale and offset
    // go here, never to the node, so the scene graph stays in design units.
    // Each value is also written to the root's object on the display back
    // end, once the root has one (`display`).
    struct Container {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
        core::types::Ref<core::display::IDisplayObject> display;
        void setX(double v) {
            x = v;
            if (display) display->setX(v);
        }
        void setY(double v) {
            y = v;
            if (display) display->setY(v);
        }
        void setScaleX(double v) {
            scaleX = v;
            if (display) display->setScaleX(v);
        }
        void setScaleY(double v) {
            scaleY = v;
            if (display) display->setScaleY(v);
        }
    };
    Container* ___getNativeContainer() { return &container_; }

    std::string name;
    core::types::Ref<core::events::EventDispatcher> eventDispatcher;
    // The root of the tree this node belongs to, or null.
    BaseRoot* root = nullptr;
    void set_root(BaseRoot* r);

    // Timeline: frames 0 to frame_count - 1, labels and callbacks by frame.
    static constexpr int STATE_STOP = 0;
    static constexpr int STATE_PLAY = 1;
    static constexpr int STATE_PLAY_BACK = 2;
    int frame_count = 0;
    int currentFrame = 0;
    int play_state = STATE_STOP;
    void setFrameLabel(int frame, const std::string& label);
    void setFrameCallback(int frame, std::function<void()> fn);
    // The frame with the label, -1 when none has it.
    int getFrameIndex(const std::string& label) const;
    void play();
    void playBack();
    void stop();
    void gotoAndStop(int frame);
    bool isPlay() const { return play_state != STATE_STOP; }

    core::events::IEventNode* eventNodeParent() const override { return nullptr; }
    std::size_t eventNodeChildCount() const override { return 0; }
    core::events::IEventNode* eventNodeChildAt(std::size_t) const override { return nullptr; }
    core::events::EventDispatcher* eventNodeDispatcher() const override { return eventDispatcher.get(); }

protected:
    BaseRoot() = default;
    // The construction chain: a subclass runs its own steps, then this.
    virtual void construct();
    // The root's attach handler.
    virtual void addToRoot(core::events::Event& e);
    void removeFromRoot(core::events::Event& e);

private:
    void nodeConstruct();
    void animation(core::events::Event& e);
    void showFrame(int frame);
    void createFrames(int frame);
    Container container_;
    std::vector<std::string> labels_;
    std::vector<std::function<void()>> callbacks_;
    // ---- end of stand-in node -----------------------------------------
};

}  // namespace config
