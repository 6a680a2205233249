#pragma once
// The node of the retained scene graph. Every screen, widget, picture, text
// and effect is a Clip or an instance of a subclass.
//
// A node owns an ordered list of children (paint order: the last is drawn on
// top), a local transform (position, rotation in degrees, two scales), an
// alpha, a visibility flag, a blend-mode name, an optional rectangular mask
// and its own event dispatcher. Every visual property is written through at
// once to the node's container on the display back end (IDisplayBackend);
// matrices and bounds are computed lazily, on the first query after a
// change.
//
// Lifetime. Nodes are reference counted and always held by a Ref. A parent
// holds its children; a child's links to its parent and to the root are
// plain and are cleared when it leaves. A removed node lives on while
// anything holds it. Every operation that runs handlers holds the nodes it
// works on for the duration of the call, and walks over children use a copy,
// so handlers may add and remove any node, their own included.
//
// Construction. Nodes are made only through `Clip::create<T>(args...)`: it
// allocates (the C++ constructors only give members their defaults and
// store their arguments), then calls the virtual `construct()`. Each class's
// `construct()` runs, in order, its own builder (where it has one), its
// base's `construct()`, then its own constructor body, a method named
// `constructor()`. The macro TOL_NODE writes that `construct()`:
//
//   class Lobby : public Node {
//       TOL_NODE(Lobby, Node, config::Structure::S_Lobby)
//   public:
//       ...
//   protected:
//       void constructor();   // the body: runs after Node's construct()
//   };
//
//   auto lobby = Clip::create<Lobby>();
//
// A class without a builder leaves out the third argument; a class without
// a body of its own declares no `constructor()`. A class that must act before
// its base constructors (a headless board sets `set_abstractClass(true)`
// first) uses TOL_NODE_CLASS and writes its own `construct()` in the same
// pattern:
//
//   void construct() override { set_abstractClass(true); GameSpace::construct(); }
//
// Every class made through `create` is registered with `ClassUtils` (see
// `classOf`), so `getClass` and `createInstance` work on nodes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/display/IDisplayObject.h"
#include "core/display/IDisplayText.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/events/IEventNode.h"
#include "core/events/Listener.h"
#include "core/types/Matrix2D.h"
#include "core/types/Point.h"
#include "core/types/Rectangle.h"
#include "core/types/RefCounted.h"
#include "core/types/Value.h"
#include "core/utils/Class.h"
#include "core/utils/ClassUtils.h"

namespace core::display {

namespace clip {
class ClipFrame;
class Graphics;
namespace clip_frame {
class FrameItemClip;
}
}  // namespace clip

class Clip : public core::events::IEventNode {
public:
    static constexpr const char* BLEND_MODE_NORMAL = "normal";
    static constexpr const char* BLEND_MODE_ADD = "add";
    static constexpr const char* BLEND_MODE_MULTIPLY = "multiply";
    static constexpr const char* BLEND_MODE_SCREEN = "screen";
    static constexpr const char* BLEND_MODE_ERASE = "erase";

    // Dirty bits.
    static constexpr int UPDATE_TRANSFORM = 1;  // local and global matrix
    static constexpr int UPDATE_RECT = 2;       // own bounds; cached global boxes dropped
    static constexpr int UPDATE_ALL = 3;
    static constexpr int UPDATE_WAS = 4;  // ancestors and descendants marked since the last pass

    // Fewest points that make a mask.
    static constexpr int MIN_MASK_POINT = 3;

    // Playback states.
    static constexpr int STATE_STOP = 0;
    static constexpr int STATE_PLAY = 1;
    static constexpr int STATE_PLAY_BACK = 2;

    using class_type = Clip;
    static constexpr const char* class_name = "Clip";

    // Makes a node of class T: allocates it with the arguments, then runs
    // its construction chain.
    template <class T, class... A>
    static core::types::Ref<T> create(A&&... args) {
        static_assert(std::is_base_of_v<Clip, T>, "only nodes are made here");
        classOf<T>();
        core::types::Ref<T> node(new T(std::forward<A>(args)...));
        static_cast<Clip*>(node.get())->construct();
        return node;
    }

    // The class handle of node class T for reflection (`ClassUtils`),
    // registered on first use: named as TOL_NODE names it, with a factory
    // that makes a T through `create` (none when T takes arguments). Node
    // classes are registered only this way: a factory of ClassUtils' own
    // would skip the construction chain.
    template <class T>
    static core::types::Ref<core::utils::Class> classOf() {
        static const core::types::Ref<core::utils::Class> cls =
            core::utils::ClassUtils::registerClass<T>(classNameOf<T>(), factoryOf<T>());
        return cls;
    }

    ~Clip() override;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // ---- Tree ----------------------------------------------------------

    // Appends the child unless it is a child already. A node that another
    // parent holds is removed from it first (with its events). A node
    // cannot be added below itself.
    void addChild(const core::types::Ref<Clip>& child);
    // Removes the child; nothing when it is not a child.
    void removeChild(const core::types::Ref<Clip>& child);
    // Removes the child at the index; nothing for an index outside the list.
    void removeChildAt(int index);
    // Leaves the parent; nothing without one. Subclasses may defer it.
    virtual void remove();
    // Removes the first child until there is none.
    void clear();
    // Swaps the child with the child at the index (a negative index is 0);
    // nothing when it is not a child or the index is past the last child.
    // The back end shows the new order at once.
    void setChildIndex(const core::types::Ref<Clip>& child, int index);
    // Moves the child to the index by swaps with its successive neighbours,
    // so the others keep their order.
    void changeChildIndex(const core::types::Ref<Clip>& child, int index);
    // Sorts the children with the comparison (a "less than"), then brings
    // the back end's order in line.
    template <class Less>
    void sortChildren(Less less);

    // The child at the index, null outside the list.
    core::types::Ref<Clip> getChildAt(int index) const;
    // Its index, -1 when it is not a child.
    int getChildIndex(const Clip* child) const;
    int get_numChildren() const { return static_cast<int>(children.size()); }
    // The first direct child named so; no deeper search.
    core::types::Ref<Clip> getChildByName(const std::string& name) const;
    // The first direct child that is a T.
    template <class T>
    core::types::Ref<T> findChild() const;
    // Every direct child that is a T, in order.
    template <class T>
    std::vector<core::types::Ref<T>> findChildren() const;
    // The nearest ancestor, from the parent upwards, that is a T.
    template <class T>
    core::types::Ref<T> findParent() const;

    // Attaches (a root) or detaches (null) this node and its subtree; fires
    // "added_TO_ROOT" / "removed_from_root" on each node, deepest first.
    // The tree operations call it on the node they move; the root calls it
    // once with itself. Whatever handlers do meanwhile, the two events
    // alternate on every node, and once the outermost operation returns a
    // node is attached exactly when its chain of parents reaches the root.
    void set_root(Clip* r);
    // Recomputes `globalVisible` for this node and its subtree: visible,
    // attached and every ancestor visible. A node on its way out of the root
    // reads as not visible, inside its own detach handler too. Overrides call
    // this first.
    virtual void calcGlobalVisible();

    // ---- Properties ----------------------------------------------------
    // Each setter stores and writes through only on a change, and returns
    // the value it was given (unless said).

    double set_x(double v);
    double set_y(double v);
    virtual double set_scaleX(double v);
    virtual double set_scaleY(double v);
    // Folds the value into [-360, 360] and returns the folded value.
    double set_rotation(double v);
    // Clamps to [0, 1] first; returns the clamped value.
    double set_alpha(double v);
    bool set_visible(bool v);
    const std::string& set_blendMode(const std::string& mode);
    // Headless from now on, with every present and future child.
    // `false` does nothing.
    void set_abstractClass(bool v);

    // Runs after changes that alter the look without moving anything.
    virtual void add_update() {}
    // Hands the node's global box (its global mask box when masked) to the
    // render pass; computing it brings matrices and bounds up to date.
    void add_render_update();

    // ---- Timeline: building ---------------------------------------------
    // The generated builders fill a node's timeline with these, from the
    // subclass's construction before the base's, so frame 0 is shown when
    // Clip's construction ends. A builder returns at once when `frames` is
    // set already (the most derived class's builder wins).

    // Makes frames exist up to index n: creates the list when there is
    // none, then appends empty frames until it holds n + 1; never shrinks.
    void create_frames(int n);
    void setFrameLabel(int frame, const std::string& label);
    // Adds the item to every frame from first to last, both included (a
    // frame holding it already keeps one entry); the list grows to last + 1
    // frames even when first is greater than last.
    void addInFrames(int first, int last, const core::types::Ref<clip::clip_frame::FrameItemClip>& item);
    // Sets the frame's callback, replacing an earlier one. It runs each
    // time the frame is shown after another one, once the children are in
    // place. A callback holding its own node must hold it by raw pointer.
    void setFrameCallback(int frame, std::function<void()> fn);
    void setFramesCallback(const std::vector<int>& list, const std::function<void()>& fn);

    // ---- Timeline: frame applications ----------------------------------
    // What a frame object (ClipFrame::apply) uses to show itself on the node.

    // Puts the listed nodes that are children first, in the list's order,
    // and the other children after them in their present order; a listed
    // node that is not a child is skipped. The back end shows the new order
    // at once.
    void orderChildren(const std::vector<core::types::Ref<Clip>>& first);
    // Opens an application of the frame on this node and returns its
    // ticket. From here on the node counts as showing the frame
    // (`get_prev_frame`), and items the frame does not hold are no longer
    // held back.
    uint32_t beginFrameApplication(const core::types::Ref<clip::ClipFrame>& frame);
    // Whether no application was begun on this node (by a handler) since
    // the one with the ticket.
    bool isLatestFrameApplication(uint32_t ticket) const { return frame_applies_ == ticket; }
    // Whether other code removed the node of this timeline item while a
    // frame holding the item was shown, with no frame begun since that does
    // not hold it: such an item gets no new node.
    bool isItemHeldBack(const clip::clip_frame::FrameItemClip* item) const;

    // ---- Timeline: playback --------------------------------------------
    // A playing timeline moves one frame per logic tick ("animation" on the
    // global tick dispatcher) while the node is attached, wrapping around at
    // both ends; detached, it keeps its state and resumes on attach.

    // Number of frames; 0 without a timeline.
    virtual int get_totalFrames() const;
    // Clamps the frame into the timeline and shows it: applies it when it
    // is another frame object than the one shown last. Returns the index.
    int set_currentFrame(int frame);
    // Stops, then shows the frame. Overrides call this first.
    virtual void gotoAndStop(int frame);
    // Shows the frame, then plays forward.
    void gotoAndPlay(int frame);
    // The first frame labelled exactly so; -1 when none is, or without a
    // timeline.
    int getFrameIndex(const std::string& label) const;
    // Stops at the labelled frame (not through gotoAndStop) and returns
    // true; false, changing nothing, for an unknown label.
    bool gotoToLabel(const std::string& label);
    // The current frame's own label; "" for none.
    std::string get_currentFrameLabel() const;
    void play();
    void playBack();
    void stop();
    // Playing forward with more than one frame.
    bool isPlay() const;
    // One frame on, to 0 from the last.
    void nextFrame();
    // One frame back, to the last from 0.
    void prevFrame();
    // The tick listener of a playing timeline.
    void event_play(core::events::Event& e);
    // Seconds per logic tick.
    double get_ifps() const;

    // ---- Listeners -----------------------------------------------------
    // Routed by type, whatever node they are given to: "update",
    // "animation" and "translation" to the global tick dispatcher
    // (Event::event_dispatcher), "scrolling_x" and "scrolling_y" to the
    // pointer dispatcher (MouseEvent::event_dispatcher), every other type to
    // the node's own dispatcher. A listener on a global dispatcher keeps its
    // node alive while it is registered, and is called whether or not the
    // node is attached.
    void addEventListener(std::string_view type, const core::events::Listener& listener);
    void removeEventListener(std::string_view type, const core::events::Listener& listener);
    // Drops the type's list on the node's own dispatcher only.
    void clearEvent(std::string_view type);

    // ---- Drawable ------------------------------------------------------

    // Gives the node its own drawable and makes its object on the back end.
    // A later call replaces it there (null or an empty drawable removes
    // it); a headless node makes no object.
    void set_graphics(const core::types::Ref<clip::Graphics>& g);

    // ---- Transform, bounds and masks -----------------------------------

    // Dirty marking: `own` on this node and its descendants, `up` on its
    // ancestors; once until the next pass for the same bits (a later call
    // that needs bits the first did not give walks again).
    void recalc_transform(int own, int up);
    // Marked since the last pass with the bits `own` already: marking again
    // would change nothing.
    bool markedWith(int own) const { return (___params_recalc & UPDATE_WAS) && (___params_recalc & own) == own; }

    // Own bounds in the node's own space (the cached object; copy it to
    // keep it). The origin always lies inside.
    core::types::Rectangle& get_rect();
    // Own bounds in root space (cached until the next change).
    core::types::Ref<core::types::Rectangle> get_global_rect();
    // The mask box in root space; null without a mask.
    core::types::Ref<core::types::Rectangle> get_global_mask_rect();
    const core::types::Matrix2D& get_globalTransform();
    // Maps the point in place from the node's space to root space.
    core::types::Point& localToGlobal(core::types::Point& p);
    // Maps the point in place from root space to the node's space; a global
    // matrix that cannot be inverted leaves it unchanged.
    core::types::Point& globalToLocal(core::types::Point& p);

    // Own bounds' width (height) times the scale; rotation is not counted.
    double get_width();
    double get_height();
    // Sets the scale so the width (height) becomes the value; 1 when the
    // bounds have no width (height).
    double set_width(double v);
    double set_height(double v);

    // A mask of the box (x, y, w, h) in the node's own space.
    void setMaskRect(double x, double y, double w, double h);
    // A mask outline; fewer than MIN_MASK_POINT points is no mask.
    void set_mask(const std::vector<core::types::Point>& points);
    bool isMask() const { return mask && static_cast<int>(mask->size()) >= MIN_MASK_POINT; }
    void clearMask();

    // Whether the point lies in the own bounds, edges included.
    bool hitTestPoint(double px, double py);
    // Whether the two global boxes overlap, edges included.
    bool hitTestObject(Clip& other);

    // Makes the matrix the node's global matrix: position, rotation and
    // scales are set from it in the parent's space.
    const core::types::Matrix2D& set_globalTransform(const core::types::Matrix2D& m);
    // Sets position, rotation and scales from a local matrix; returns the
    // local matrix rebuilt from them.
    const core::types::Matrix2D& set_transform(const core::types::Matrix2D& l);

    // ---- Back end ------------------------------------------------------

    // The node's container on the back end, made on first use; null when
    // no back end is installed.
    IDisplayObject* getContainer();
    // Brings the back end's child order in line with `children`.
    void ___updateNativeChilds();
    // Makes the node's objects again on the back end in force, from the
    // model (placement, alpha, visibility, blend mode, mask, drawable), and
    // those of its subtree, linked in child order; the old objects are left
    // to go. For a change of back end while the program runs (the GPU layer
    // failing after start). A node whose objects come from another back end
    // than the one in force does the same at its next write.
    void remirror();

    // ---- Event tree (for the dispatcher's UP and DOWN modes) -----------

    core::events::IEventNode* eventNodeParent() const override { return parent; }
    std::size_t eventNodeChildCount() const override { return children.size(); }
    core::events::IEventNode* eventNodeChildAt(std::size_t index) const override {
        return index < children.size() ? children[index].get() : nullptr;
    }
    core::events::EventDispatcher* eventNodeDispatcher() const override {
        return eventDispatcher.get();
    }

    // ---- Readers --------------------------------------------------------
    // The node's state, read only; it changes through the operations above.

    Clip* get_parent() const { return parent; }
    // The root while attached, else null.
    Clip* get_root() const { return root; }
    const std::optional<std::string>& get_name() const { return name; }
    void set_name(std::optional<std::string> n) { name = std::move(n); }
    const std::vector<core::types::Ref<Clip>>& get_children() const { return children; }

    double get_x() const { return x; }
    double get_y() const { return y; }
    double get_scaleX() const { return scaleX; }
    double get_scaleY() const { return scaleY; }
    double get_rotation() const { return rotation; }
    double get_alpha() const { return alpha; }
    bool get_visible() const { return visible; }
    // Visible, attached and every ancestor visible (see calcGlobalVisible).
    bool get_globalVisible() const { return globalVisible; }
    const std::string& get_blendMode() const { return blendMode; }
    bool get_abstractClass() const { return abstractClass; }

    // The mask outline as given, and its box in the node's own space (null
    // without a mask).
    const std::optional<std::vector<core::types::Point>>& get_mask() const { return mask; }
    const core::types::Ref<core::types::Rectangle>& get_mask_rect() const { return mask_rect; }

    // The timeline; unset for a node without one.
    const std::optional<std::vector<core::types::Ref<clip::ClipFrame>>>& get_frames() const {
        return frames;
    }
    int get_currentFrame() const { return currentFrame; }
    int get_play_state() const { return play_state; }
    // The frame shown last (or being shown), or null.
    const core::types::Ref<clip::ClipFrame>& get_prev_frame() const { return ___prev_frame; }
    // The timeline item that made this node, or null.
    const core::types::Ref<clip::clip_frame::FrameItemClip>& get_frame_item() const {
        return ___frame_item;
    }
    // Links the node to the item that made it (the item's own business).
    void set_frame_item(const core::types::Ref<clip::clip_frame::FrameItemClip>& item);

    // The node's own drawable, or null.
    const core::types::Ref<clip::Graphics>& get_graphics() const { return graphics; }
    // The back end's text field of a text drawable, or null.
    const core::types::Ref<IDisplayText>& get_text_field() const { return display_text_; }
    // The container on the back end as it stands: null until made
    // (`getContainer` makes it).
    const core::types::Ref<IDisplayObject>& get_container() const { return display_object_; }
    const core::types::Ref<core::events::EventDispatcher>& get_eventDispatcher() const {
        return eventDispatcher;
    }

    // The local matrix as last built (by the pass or by set_transform).
    const core::types::Matrix2D& get_transform() const { return transform; }
    // The dirty bits waiting for the next pass.
    int get_params_recalc() const { return ___params_recalc; }
    // Drops this node's matrices and boxes, its box in the parent's space
    // included: the next query computes them from scratch.
    void dropCaches() {
        ___params_recalc = UPDATE_ALL;
        ___local_rect = nullptr;
    }

protected:
    Clip();

    // The construction chain (see the top of this file). Clip's own steps:
    // first writes of every property, dirty bits reset, frame 0 shown.
    virtual void construct();

    // Runs a class's own constructor body when it declares one.
    template <class T>
    static void constructBody(T* self);

    template <class T>
    static std::string classNameOf() {
        if constexpr (requires { typename T::class_type; }) {
            if constexpr (std::is_same_v<typename T::class_type, T>) return T::class_name;
        }
        return typeid(T).name();
    }
    template <class T>
    static core::utils::Class::Factory factoryOf() {
        if constexpr (requires { new T(); })
            return [](const std::vector<core::types::Value>&) {
                return core::types::Value(create<T>());
            };
        else
            return nullptr;
    }

private:
    // White-box tests write probes into the dirty marking through this.
    friend struct ClipProbe;

    // What a placement write reads and writes comes first, together, so that
    // a write to a node that has left the caches takes one or two lines of
    // it: the placement, the dirty bits, the parent (for the first mark),
    // the headless flag, the writer to the back end and the back end it
    // belongs to, the box in the parent's space it drops. The rest follows.
    Clip* parent = nullptr;
    // Before the constructor's first writes the numbers hold no value, so
    // each of those writes finds a change and reaches the back end.
    double x = kUnset;
    double y = kUnset;
    double scaleX = kUnset;
    double scaleY = kUnset;
    double rotation = kUnset;
    double alpha = kUnset;
    int ___params_recalc = 0;
    bool abstractClass = false;
    bool visible = false;
    bool globalVisible = false;
    // The writer of `display_object_`'s placement (empty while there is no
    // container) and the back end that made the container.
    PlacementWriter writer_;
    const void* container_backend_ = nullptr;
    core::types::Ref<core::types::Rectangle> ___local_rect;
    std::vector<core::types::Ref<Clip>> children;

    // The root while attached, else null.
    Clip* root = nullptr;
    std::optional<std::string> name;
    std::string blendMode = BLEND_MODE_NORMAL;

    std::optional<std::vector<core::types::Point>> mask;
    core::types::Ref<core::types::Rectangle> mask_rect;

    // The timeline; unset for a node without one.
    std::optional<std::vector<core::types::Ref<clip::ClipFrame>>> frames;
    int currentFrame = 0;
    int play_state = STATE_STOP;
    // The frame shown last (or being shown), or null.
    core::types::Ref<clip::ClipFrame> ___prev_frame;
    // The timeline item that made this node, or null.
    core::types::Ref<clip::clip_frame::FrameItemClip> ___frame_item;
    // Frame applications begun on this node; one that another began inside
    // of stops there and leaves the node to that one.
    uint32_t frame_applies_ = 0;
    // The timeline items whose nodes other code removed (see isItemHeldBack).
    std::vector<core::types::Ref<clip::clip_frame::FrameItemClip>> heldBack_;

    // The node's own drawable, or null.
    core::types::Ref<clip::Graphics> graphics;
    // The back end's text field of a text drawable, or null.
    core::types::Ref<IDisplayText> display_text_;
    // The back end shows a drawable of this node.
    bool has_drawable_ = false;

    core::types::Ref<core::events::EventDispatcher> eventDispatcher;

    core::types::Matrix2D transform;
    core::types::Matrix2D ___global_transform;
    core::types::Rectangle ___rect;
    bool ___recalc_rect = false;
    core::types::Ref<core::types::Rectangle> ___global_rect;
    core::types::Ref<core::types::Rectangle> ___global_mask_rect;

    core::types::Ref<IDisplayObject> display_object_;

    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    // Where a node stands in its attachment: out, walking its children in
    // before its announcement, attached, inside its detach announcement.
    enum class Attach : uint8_t { Out, Joining, In, Leaving };

    template <class Fn>
    void writeDisplay(Fn&& fn);
    void fire(const char* type);
    // A position, scale or rotation: store, drop the box in the parent's
    // space, mark, write through; only on a change.
    double setPlacement(double& field, double v, PlacementWriter::Property property);
    // Writes a placement, alpha or visibility through to the container, as
    // writeDisplay does with the container's setter.
    void writePlacement(PlacementWriter::Property property, double v);
    void updatePass();
    void processNode(const core::types::Matrix2D* parentGlobal);
    void markDown(int own);
    void buildLocal();
    bool isAncestorOf(const Clip* node) const;
    // Joining and leaving the per-tick "animation" dispatch of a playing
    // timeline.
    void joinAnimation();
    void leaveAnimation();
    core::events::Listener playListener();
    core::events::EventDispatcher& dispatcherFor(std::string_view type) const;
    // The root a child added now gets: this node's while it joins or is
    // attached, else none.
    Clip* rootForChildren() const;
    // Walks the children that the walk numbered `walk` has not brought to r
    // yet; false when a newer walk on this node took over meanwhile.
    bool walkChildren(Clip* r, uint32_t walk);

    // The attachment (see ClipTree.cpp for the rule): the state, the target
    // of the newest walk, the walks begun and the one running innermost
    // (0 for none), the parent changes and the children appended, so that
    // an operation whose handlers moved things meanwhile stops there.
    Attach attach_ = Attach::Out;
    Clip* target_ = nullptr;
    uint32_t walks_ = 0;
    uint32_t activeWalk_ = 0;
    uint32_t moves_ = 0;
    uint32_t adds_ = 0;
};

// ---- Templates ---------------------------------------------------------

template <class Fn>
void Clip::writeDisplay(Fn&& fn) {
    if (abstractClass) return;
    if (IDisplayObject* c = getContainer()) fn(*c);
}

template <class Less>
void Clip::sortChildren(Less less) {
    std::vector<core::types::Ref<Clip>> list = children;
    std::stable_sort(list.begin(), list.end(),
                     [&](const core::types::Ref<Clip>& a, const core::types::Ref<Clip>& b) {
                         return less(*a, *b);
                     });
    children.swap(list);
    ___updateNativeChilds();
}

template <class T>
core::types::Ref<T> Clip::findChild() const {
    for (const auto& c : children)
        if (auto t = core::types::ref_cast<T>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<core::types::Ref<T>> Clip::findChildren() const {
    std::vector<core::types::Ref<T>> out;
    for (const auto& c : children)
        if (auto t = core::types::ref_cast<T>(c)) out.push_back(t);
    return out;
}

template <class T>
core::types::Ref<T> Clip::findParent() const {
    for (Clip* p = parent; p; p = p->parent)
        if (T* t = dynamic_cast<T*>(p)) return core::types::Ref<T>(t);
    return nullptr;
}

template <class T>
void Clip::constructBody(T* self) {
    if constexpr (requires { &T::constructor; }) {
        // Only the class's own body: an inherited one has already run.
        if constexpr (std::is_same_v<decltype(&T::constructor), void (T::*)()>) self->constructor();
    }
}

}  // namespace core::display

// Names a node class for reflection and lets `Clip::create` make it. Put it
// first in the class body; it leaves the access at private, as a class body
// starts. A class that writes its own `construct()` uses this one alone.
#define TOL_NODE_CLASS(Class)                            \
    friend class ::core::display::Clip;                  \
                                                         \
public:                                                \
    using class_type = Class;                         \
    static constexpr const char* class_name = #Class; \
                                                         \
private:

// Declares a node class's construction chain (see the top of this file),
// with TOL_NODE_CLASS. The optional third argument is the class's builder,
// called with the node before the base's construction.
#define TOL_NODE(Class, Base, ...)                            \
    TOL_NODE_CLASS(Class)                                     \
                                                              \
protected:                                                  \
    void construct() override {                               \
        __VA_OPT__((__VA_ARGS__)(this);)                      \
        Base::construct();                                    \
        ::core::display::Clip::constructBody<Class>(this); \
    }                                                         \
                                                              \
private:
