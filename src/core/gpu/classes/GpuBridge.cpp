/*
 * Looks up the module's operations by name once, at construction, and later calls them by index. A
 * missing operation answers an empty value and is traced on its first call only. Calls with two
 * arguments share one kept list instead of building a new one each time.
 */
#include "core/gpu/classes/GpuBridge.h"

#include "core/utils/Trace.h"

namespace core::gpu::classes {

using core::types::Function;
using core::types::Object;
using core::types::Ref;
using core::types::Value;

namespace {

// Indexed by `Op`, so the order here has to match the enum; an entry left out at the end would be
// a null name.
const char* const NAMES[GpuBridge::OP_COUNT] = {
    "createSprite",  "addInRoot",   "addChildIn",          "removeChildFrom", "setVisible",      "setX",
    "setY",          "setScaleX",   "setScaleY",           "setRotation",     "setAlpha",        "setBlendMode",
    "setSpriteChildIndex", "setClipRect", "createImage",   "createAtlas",     "isAtlas",         "loadTextures",
    "createTextField", "textFieldSetText", "textFieldtextBounds"};

}  // namespace

const char* GpuBridge::name(Op op) { return op >= 0 && op < OP_COUNT ? NAMES[op] : ""; }

GpuBridge::GpuBridge(Ref<Object> gpu) : gpu_(std::move(gpu)) {
    if (!gpu_) return;
    for (int i = 0; i < OP_COUNT; ++i) ops_[i] = gpu_->get(NAMES[i]).asFunction();
}

Value GpuBridge::call(Op op, const std::vector<Value>& args) const {
    if (op < 0 || op >= OP_COUNT) return Value();
    if (!ops_[op]) {
        if (!missing_[op]) TRACE("GPU module has no operation ", NAMES[op]);
        missing_[op] = true;
        return Value();
    }
    // Held for the call: the module may answer by replacing its items.
    Ref<Function> f = ops_[op];
    return f->call(args);
}

Value GpuBridge::call(Op op, const Value& first, Value second) const {
    // A pair call made while another is still running gets its own list, as the shared one holds
    // the outer call's arguments.
    if (pair_busy_) return call(op, std::vector<Value>{first, std::move(second)});
    if (op < 0 || op >= OP_COUNT || !ops_[op]) return call(op, std::vector<Value>{});
    Ref<Function> f = ops_[op];
    pair_busy_ = true;
    pair_[0] = first;
    pair_[1] = std::move(second);
    // Also runs when the call throws; otherwise the busy flag would stay set and the arguments
    // would be kept alive.
    struct Release {
        const GpuBridge& b;
        // The list holds nothing between calls.
        ~Release() {
            b.pair_[0] = Value();
            b.pair_[1] = Value();
            b.pair_busy_ = false;
        }
    } release{*this};
    return f->call(pair_);
}

}  // namespace core::gpu::classes
