#pragma once
// A stand-in for the GPU module's root: every operation the adapters call
// writes one line ("setX s2 10"), objects it makes are handles named "s1",
// "i2", "t3" in order, `isAtlas` answers from a set the test fills and
// `textFieldtextBounds` gives a fixed box.

#include <set>
#include <string>
#include <vector>

#include "core/types/Function.h"
#include "core/types/Numbers.h"
#include "core/types/Object.h"
#include "core/types/Rectangle.h"

namespace test_gpu_classes {

using core::types::Function;
using core::types::make;
using core::types::Numbers;
using core::types::Object;
using core::types::Rectangle;
using core::types::Ref;
using core::types::Value;

class ScriptedGpu {
public:
    ScriptedGpu() : root(make<Object>()) {
        for (const char* name :
             {"addInRoot", "addChildIn", "removeChildFrom", "setVisible", "setX", "setY", "setScaleX", "setScaleY",
              "setRotation", "setAlpha", "setBlendMode", "setSpriteChildIndex", "setClipRect", "createAtlas",
              "loadTextures", "textFieldSetText"})
            op(name, [](const std::vector<Value>&) { return Value(); });
        op("createSprite", [this](const std::vector<Value>&) { return made("s"); });
        op("createImage", [this](const std::vector<Value>&) { return made("i"); });
        op("createTextField", [this](const std::vector<Value>&) { return made("t"); });
        op("isAtlas", [this](const std::vector<Value>& a) { return Value(atlases.count(a.at(0).toInt()) > 0); });
        op("textFieldtextBounds", [](const std::vector<Value>&) { return Value(make<Rectangle>(2, 2, 30, 12)); });
    }

    // A value as a line shows it: handles by their names, rectangles as
    // "rect(x,y,w,h)", null as "null".
    static std::string text(const Value& v) {
        if (v.isNull()) return "null";
        if (v.isHandle()) {
            if (auto r = v.as<Rectangle>())
                return "rect(" + Numbers::toText(r->x) + "," + Numbers::toText(r->y) + "," +
                       Numbers::toText(r->width) + "," + Numbers::toText(r->height) + ")";
            if (auto o = v.asObject()) return o->get("name").toText();
            return "handle";
        }
        return v.toText();
    }
    // The lines since the last call, and empties them.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    Ref<Object> root;
    std::vector<std::string> calls;
    std::set<int> atlases;

private:
    template <class F>
    void op(const char* name, F body) {
        root->set(name, Function::of([this, name, body](const std::vector<Value>& a) {
                      std::string line = name;
                      for (const auto& v : a) line += " " + text(v);
                      Value out = body(a);
                      if (out.isHandle() && out.asObject()) line += " -> " + text(out);
                      calls.push_back(line);
                      return out;
                  }));
    }
    Value made(const char* kind) {
        auto o = make<Object>();
        o->set("name", std::string(kind) + std::to_string(++made_));
        return Value(o);
    }
    int made_ = 0;
};

}  // namespace test_gpu_classes
