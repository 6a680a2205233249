#pragma once
// One object of the native display list: a container, a bitmap or a text
// field. Each carries a position, two scales, a rotation in degrees
// (positive turning the x axis towards the y axis), an alpha, a visibility
// flag, a blend mode and an optional rectangular mask in its own space.
// The local transform is translate(x, y) . rotate(rotation) . scale(scaleX,
// scaleY).
//
// Objects are made by the display list (`DisplayList::createContainer`,
// ...) and held by handles; a container holds its children strongly, a
// child's link to its parent is plain and cleared when it leaves. Setters
// that change nothing leave the picture alone; a setter given a value that
// is not a finite number ignores it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/types/Rectangle.h"
#include "core/types/RefCounted.h"
#include "platform/BlendMode.h"
#include "platform/DisplayJournal.h"

namespace platform {

class DisplayContainer;

class alignas(64) DisplayObject : public core::types::RefCounted {
public:
    enum class Kind : uint8_t { Container, Bitmap, Text };

    // An axis-aligned box in window pixels, edges x0 <= x1, y0 <= y1; empty
    // when either side has no extent.
    struct Box {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return !(x1 > x0 && y1 > y0); }
        void add(const Box& b) {
            if (b.empty()) return;
            if (empty()) {
                *this = b;
                return;
            }
            x0 = std::min(x0, b.x0);
            y0 = std::min(y0, b.y0);
            x1 = std::max(x1, b.x1);
            y1 = std::max(y1, b.y1);
        }
        Box intersect(const Box& b) const {
            Box r{std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
            return r.empty() ? Box{} : r;
        }
        bool meets(const Box& b) const {
            return !empty() && !b.empty() && x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1;
        }
    };

    // What the compositor that draws this tree keeps between frames. Only
    // one compositor draws a tree.
    struct RenderState {
        static constexpr unsigned SELF = 1;   // the object's own look or place changed
        static constexpr unsigned BELOW = 2;  // something inside it changed
        unsigned dirty = SELF;
        Box box;  // what it covered when last drawn (with its subtree)
    };

    ~DisplayObject() override;

    Kind kind() const { return kind_; }
    // Its number in the list that made it, as the journal shows it ("#3").
    int id() const { return id_; }
    std::string label() const { return "#" + std::to_string(id_); }

    void setX(double v);
    void setY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    void setRotation(double degrees);
    // Kept as given; drawing clamps it to [0, 1].
    void setAlpha(double v);
    void setVisible(bool v);
    // By name ("normal", "add", ...); see BlendMode.h.
    void setBlendMode(const std::string& name);
    // Clips the object to the box, in its own space (a box of negative width
    // or height is turned round); replaces an earlier mask.
    void setMask(const core::types::Rectangle& box);
    void clearMask();

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scale_x_; }
    double scaleY() const { return scale_y_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    BlendMode blendMode() const { return blend_; }
    const std::string& blendModeName() const;
    bool hasMask() const { return has_mask_; }
    // The mask in the object's own space (x, y, width, height); zero
    // without a mask.
    const core::types::Rectangle& mask() const;

    DisplayContainer* parent() const { return parent_; }

    RenderState& renderState() { return render_; }
    // Its place on the window (x' = a x + c y + e, y' = b x + d y + f) as
    // the compositor last measured it: current for every object drawn,
    // since a change above an object measures it again.
    double* renderMatrix() { return matrix_; }

protected:
    DisplayObject(Kind kind, int id, core::types::Ref<DisplayJournal> journal);

    // The look or place of this object changed: it is drawn again, and its
    // ancestors learn that something below them did.
    void changed();
    // Marks the ancestors only.
    void changedBelow();
    void note(const std::string& line) const;
    bool recording() const { return recording_; }

private:
    friend class DisplayContainer;

    void setNumber(double& field, double v, const char* name);

    // What the journal and a mask need, made only for objects that have
    // either.
    struct Extra {
        core::types::Ref<DisplayJournal> journal;
        core::types::Rectangle mask;
    };
    Extra& extra();

    // Laid out by what a frame reads together, one cache line each (the
    // object starts on a line): the marks and box that the walk over a
    // container's children reads of each; the place, flags and parent that
    // a setter and the measure read; the matrix the measure writes and the
    // paint reads. What a derived object adds starts on the next line.
    RenderState render_;
    Kind kind_;
    bool visible_ = true;
    bool has_mask_ = false;
    bool recording_ = false;  // it has a journal
    BlendMode blend_ = BlendMode::Normal;
    double x_ = 0, y_ = 0;
    DisplayContainer* parent_ = nullptr;
    double scale_x_ = 1, scale_y_ = 1, rotation_ = 0;
    double alpha_ = 1;
    double matrix_[6] = {1, 0, 0, 1, 0, 0};
    std::unique_ptr<Extra> extra_;
    int id_;
};

}  // namespace platform
