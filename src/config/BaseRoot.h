#pragma once
// The application root: the screen machine over the root timeline (intro,
// lobby, match) and the owner of the services for the whole run. Reached as
// `BaseRoot::base_root`. `core::Root` is its one subclass and builds it.
//
// An event-handling node. Two blocks below are STAND-INS until their parts
// land: the window-side container (the native display list's root
// container) and the root timeline (labelled frames that play one frame per
// "animation" tick and run frame callbacks). The timeline calls keep their
// names when the node's own timeline replaces them.

#include <functional>
#include <string>
#include <vector>

#include "core/display/common/Node.h"
#include "core/events/Event.h"

namespace config {

class BaseRoot : public core::display::common::Node {
    TOL_NODE_CLASS(BaseRoot)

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

    void addToRoot(core::events::Event& e) override;

    // ---- stand-in window container -------------------------------------
    // The window-side container of the root: the window's scale and offset
    // go here, never to the node, so the scene graph stays in design units.
    struct Container {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
        void setX(double v) { x = v; }
        void setY(double v) { y = v; }
        void setScaleX(double v) { scaleX = v; }
        void setScaleY(double v) { scaleY = v; }
    };
    Container* ___getNativeContainer() { return &container_; }

    // ---- stand-in timeline ---------------------------------------------
    // Frames 0 to frame_count - 1, labels and callbacks by frame.
    int frame_count = 0;
    int get_totalFrames() const override { return frame_count; }
    void setFrameLabel(int frame, const std::string& label);
    void setFrameCallback(int frame, std::function<void()> fn);
    // The frame with the label, -1 when none has it.
    int getFrameIndex(const std::string& label) const;
    void play();
    void playBack();
    void stop();
    void gotoAndStop(int frame) override;
    bool isPlay() const { return play_state != STATE_STOP; }
    // ---- end of stand-ins ----------------------------------------------

protected:
    BaseRoot() = default;
    // The construction chain: a subclass runs its own steps, then this.
    void construct() override;

private:
    void animation(core::events::Event& e);
    void showFrame(int frame);
    void createFrames(int frame);
    Container container_;
    std::vector<std::string> labels_;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace config
