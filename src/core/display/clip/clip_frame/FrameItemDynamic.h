#pragma once
// A timeline item that creates an instance of a class, through the class's
// handle and a list of constructor arguments (reflection, ClassUtils). The
// instance's construction, with its own builder and its own frame 0, runs
// when the item's node is created.
//
//   make<FrameItemDynamic>(Clip::classOf<Lobby>(), make<Array>(), "lobby", "normal")
//
// A class that makes no node (or none at all) gives a plain node instead,
// with a trace line.

#include <string>

#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/types/Array.h"
#include "core/utils/Class.h"

namespace core::display::clip::clip_frame {

class FrameItemDynamic : public FrameItemClip {
public:
    // A null argument list counts as the empty one.
    FrameItemDynamic(core::types::Ref<core::utils::Class> cls, core::types::Ref<core::types::Array> args,
                     std::string name, std::string blend_mode)
        : FrameItemClip(std::move(name), std::move(blend_mode)), cls(std::move(cls)), args(std::move(args)) {}

    core::types::Ref<core::utils::Class> cls;
    core::types::Ref<core::types::Array> args;

protected:
    core::types::Ref<Clip> newNode() override;
};

}  // namespace core::display::clip::clip_frame
