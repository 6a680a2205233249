#pragma once
// What the GPU scene draws, kept from frame to frame as a flat list: one
// item per picture in paint order (the last drawn on top), each holding its
// texture, blend mode, clip box and transformed quad. Which objects are in
// the list and in what order is made from the whole tree when that changes
// (a rebuild); the same walk lays out, in paint order, one record per
// object that draws or hands something down (`Placement`): its placement,
// alpha and blend mode, what it hands down, its picture, its item.
//
// Between rebuilds the scene's objects write their changes into their own
// records and mark them, and a frame is one linear pass over the records
// that redraws the marked ones and those under them, without visiting the
// objects (a text, which rasterises at its size on screen, is asked to draw
// itself). Consecutive quads of one texture, one blend mode and one clip go
// to the device in a single draw call (SDL_RenderGeometry); a frame whose
// pictures only moved writes their quads into the last batches in place.
// An unchanged scene is sent again without being walked or batched.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "modules/gpu/framework/Affine.h"
#include "modules/gpu/framework/Texture.h"
#include "platform/BlendMode.h"

namespace modules::gpu::framework {

class DisplayNode;

// A box in device pixels, (x0, y0) to (x1, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
};

// What an object's parent hands down: the map of the parent's space to
// device pixels, the alpha and blend mode in force, the clip box, and
// whether anything under it can show (false once the alpha or the clip
// leaves nothing); `from`, the parent's record (none for the stage's).
struct DrawState {
    Affine m;
    double alpha = 1;
    platform::BlendMode blend = platform::BlendMode::Normal;
    Box clip;
    bool shows = true;
    int from = -1;
};

// One picture's quad: nx x ny vertices, row after row; none (nx 0) when it
// shows nothing.
struct DrawItem {
    // Made empty; the vertices are left unset until it is made.
    DrawItem() {}

    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Box clip;
    int nx = 0, ny = 0;
    // Where its vertices stand among those the last batching sent.
    int sent = -1;
    SDL_Vertex vertices[16];

    void clear() { nx = ny = 0; }
    bool operator==(const DrawItem& o) const;
};

// The record of one object in the list: a copy of what it draws with,
// which the object keeps up to date while it holds the record.
// Laid out by what a frame reads: what a moved picture's redraw reads and
// writes comes first, together; what only a full redraw reads comes last.
struct Placement {
    enum Kind : uint8_t { SPRITE, IMAGE, OTHER };
    Kind kind = OTHER;
    // The local matrix is to be made again from the placement.
    bool local_dirty = true;
    bool has_blend = false;
    // A sprite with a clip rectangle.
    bool clipped = false;
    platform::BlendMode blend = platform::BlendMode::Normal;
    // An image whose item is, as last made, a plain quad of its texture
    // drawn upright (not in "erase") with `state`: a move that keeps its
    // scale, alpha, mode and clip only moves its corners.
    bool plain = false;
    // The parent's record, none for the stage; a picture's item.
    int parent = -1, item = -1;
    double x = 0, y = 0, scale_x = 1, scale_y = 1, rotation = 0, alpha = 1;
    Affine local;
    // A sprite: what it handed its children when last drawn; a picture:
    // what it was drawn with.
    DrawState state;
    Texture* texture = nullptr;
    // A sprite's clip rectangle, or an image's region of its texture.
    double rw = 0, rh = 0, rx = 0, ry = 0;
    // Its object; none once that is gone.
    DisplayNode* node = nullptr;
};

class DrawList {
public:
    DrawList() = default;
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // One draw call of the last pass.
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        Box clip;
        int firstVertex, vertexCount, firstIndex, indexCount;
        bool operator==(const Batch&) const = default;
    };

    // Empties the list: the walk that follows adds every object in paint
    // order (`add`), under the state the stage's parent hands down.
    void begin(const DrawState& top);
    bool rebuilding() const { return rebuilding_; }
    // Ends the rebuild: batches the items.
    void end();
    // Adds the object's record, its item for a picture, and draws it under
    // the state its parent hands down; returns its record.
    int add(DisplayNode& node, Placement::Kind kind, const DrawState& parent);
    // What a sprite's record hands its children.
    DrawState handed(int record) const {
        DrawState s = records_[size_t(record)].state;
        s.from = record;
        return s;
    }
    // Redraws the marked records and those under them, and batches again
    // (only in place when no item changed its texture, mode, clip or
    // shape). Returns whether anything was marked.
    bool update();

    // The colour under everything (0xRRGGBB), which "erase" shows.
    void setBackdrop(uint32_t rgb) { backdrop_ = rgb & 0xFFFFFFu; }
    uint32_t backdrop() const { return backdrop_; }

    // Makes the item the region (sx, sy, sw, sh) of the texture shown over
    // (0, 0)-(w, h) of the space that `m` maps to device pixels, at the
    // alpha (premultiplied colours), in a blend mode of the scene, clipped
    // to the box: "erase" shows the backdrop through as far as the picture
    // is opaque, whatever lies below.
    void picture(DrawItem& item, Texture& texture, double sx, double sy, double sw, double sh, double w, double h,
                 const Affine& m, double alpha, platform::BlendMode mode, const Box& clip) const;

    // Batches the items into draw calls.
    void build();
    // Sends the batches made last; returns the draw calls.
    int submit(SDL_Renderer* renderer) const;

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Placement>& records() const { return records_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int quads() const { return quads_; }
    // Goes up with each change an object writes into its record.
    unsigned long revision() const { return revision_; }

private:
    friend class DisplayNode;

    // Marks on a record: its placement or alpha changed; the rest of what
    // its object draws with changed (read again from the object); redrawn
    // by this pass.
    static constexpr uint8_t MOVED = 1, REREAD = 2, REDRAWN = 4;

    void mark(int record, uint8_t kind) {
        marks_[size_t(record)] |= kind;
        ++revision_;
    }
    // Leaves the objects that hold the records without one.
    void unlink();
    // The object of the record is gone.
    void forget(int record) { records_[size_t(record)].node = nullptr; }
    // Draws the record again under its parent's state. False when its
    // object is gone.
    bool redraw(int record, const DrawState& parent, bool reread = false);
    // A picture that only moved on whole pixels: its corners put where
    // `make` would put them. False (nothing done) for any other change.
    bool moved(Placement& record, DrawItem& item, const DrawState& s, const Texture* texture);
    // The same for a plain image under its parent's state; false (nothing
    // changed but its local matrix, made as `redraw` makes it) when it
    // needs a full redraw.
    bool slid(Placement& record, const DrawState& parent);
    // Its corners moved for `moved` and `slid`.
    bool corners(Placement& record, DrawItem& item, const Affine& m);
    // Makes the local matrix if due, and what the record draws with under
    // its parent's state, but a sprite's clip.
    static void under(Placement& record, const DrawState& parent, DrawState& s);
    // The quad of a texture of texW x texH pixels; `tint` (0xRRGGBB)
    // multiplies the texture's colour.
    static void make(DrawItem& item, SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw,
                     double sh, double w, double h, const Affine& m, double alpha, SDL_BlendMode blend,
                     uint32_t tint, const Box& clip);

    std::vector<DrawItem> items_;
    std::vector<Placement> records_;
    // Per record, apart from the records so that a pass reads few lines:
    // its marks and its parent's record.
    std::vector<uint8_t> marks_;
    std::vector<int> parents_;
    DrawState top_;
    bool rebuilding_ = false;
    // An item changed what its batch holds: the pass batches again.
    bool relaid_ = false;
    unsigned long revision_ = 0;
    uint32_t backdrop_ = 0;
    std::vector<Batch> batches_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int quads_ = 0;
};

}  // namespace modules::gpu::framework
