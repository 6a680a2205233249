#pragma once
// The GPU layer as the adapters call it: the root object of the GPU bridge
// module (`Stage.gpu`), its operations looked up by name once, when the
// bridge is made, and then called without static types. An operation the
// module lacks is traced once and answers null.

#include <string>
#include <vector>

#include "core/types/Function.h"
#include "core/types/Object.h"
#include "core/types/RefCounted.h"
#include "core/types/Value.h"

namespace core::gpu::classes {

class GpuBridge : public core::types::RefCounted {
public:
    enum Op {
        createSprite,
        addInRoot,
        addChildIn,
        removeChildFrom,
        setVisible,
        setX,
        setY,
        setScaleX,
        setScaleY,
        setRotation,
        setAlpha,
        setBlendMode,
        setSpriteChildIndex,
        setClipRect,
        createImage,
        createAtlas,
        isAtlas,
        loadTextures,
        createTextField,
        textFieldSetText,
        textFieldtextBounds,
        OP_COUNT
    };

    explicit GpuBridge(core::types::Ref<core::types::Object> gpu);

    core::types::Value call(Op op, const std::vector<core::types::Value>& args) const;
    // The same with two arguments (a property write: the item and its
    // value), through an argument list the bridge keeps, so that a write
    // allocates nothing; a call made from inside another gets its own list.
    core::types::Value call(Op op, const core::types::Value& first, core::types::Value second) const;
    const core::types::Ref<core::types::Object>& gpu() const { return gpu_; }

    static const char* name(Op op);

private:
    core::types::Ref<core::types::Object> gpu_;
    core::types::Ref<core::types::Function> ops_[OP_COUNT];
    mutable bool missing_[OP_COUNT] = {};
    mutable std::vector<core::types::Value> pair_ = std::vector<core::types::Value>(2);
    mutable bool pair_busy_ = false;
};

}  // namespace core::gpu::classes
