#pragma once
// The root object of the GPU bridge module. The program knows it only as an
// `Object` whose items are the operations below, called by name with
// untyped arguments, and the two callbacks it sets there ("on_start",
// "on_error"). Everything the engine shows on the GPU layer goes through
// these operations; the module reaches back only through those callbacks,
// the two functions handed to `loadTextures` and the "DISPOSE_ATLAS"
// announcement on the application stage.
//
// Joining the application stage ("addToStage", with the program's platform
// services) starts the layer: the window's renderer must be an accelerated
// one (OpenGL or OpenGL ES 2); then the framework starts, makes its root
// (GpuGameRoot) and "on_start" runs. A missing or failing drawing device
// calls "on_error" and tears the layer down ("remove"), at start or later.
//
// It keeps the texture atlases: one per atlas index, made on first use and
// announced then, counted by the images of the atlas on the GPU stage, and
// made or released step by step by the load queue, one step per display
// frame (or per `LOAD_INTERVAL` seconds). After a device reset every atlas
// holding its texture is made again from the image store's pixels and
// announced once more, so the store frees the copy it made for it.
//
// An atlas takes device memory only while pictures on the stage use it.
// One made by the load queue while none of its images is on the stage is
// kept released, without asking the image store for its pixels: it exists
// (`isAtlas`) but its texture is made only when an image of it joins the
// stage (the image store is asked then to start unpacking it, and the
// texture is made just before the next frame is drawn; the atlases no image
// on the stage uses are released first, to make room). An atlas whose
// images have all been off the stage for `RELEASE_SECONDS` goes back to
// released, once the frame drawn last no longer shows it; the driver gives
// the memory back at once (RenderDevice::settle). Each time a texture is
// made again from the image store's pixels the atlas is announced once
// more, so the store frees its copy. A device reset makes again only the
// atlases that held their textures. While no image store's function is
// known (no load yet) nothing is released, since its pixels could not come
// back.
//
// While it draws, the window's draw hook is its own; the hook in place
// before (the native display list's) is put back when it leaves the stage.
//
// The operations hold the root only weakly: one called after the root has
// gone does nothing and returns null.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/types/Function.h"
#include "core/types/Object.h"
#include "core/types/Rectangle.h"
#include "modules/gpu/framework/Framework.h"
#include "modules/gpu/framework/Image.h"
#include "modules/gpu/framework/Sprite.h"
#include "modules/gpu/framework/TextField.h"
#include "modules/gpu/framework/TextureAtlas.h"
#include "platform/BitmapData.h"
#include "platform/ModuleHost.h"

union SDL_Event;
struct SDL_Renderer;

namespace platform {
class Stage;
class WindowRenderer;
}  // namespace platform

namespace modules::gpu {

class GpuRoot : public core::types::Object {
public:
    static constexpr const char* EVENT_DISPOSE_ATLAS = "DISPOSE_ATLAS";
    // How long an atlas no image on the stage uses keeps its texture.
    static constexpr double RELEASE_SECONDS = 3;

    // Puts every operation into the object's items.
    GpuRoot();
    ~GpuRoot() override;
    GpuRoot(const GpuRoot&) = delete;
    GpuRoot& operator=(const GpuRoot&) = delete;

    // ---- State -----------------------------------------------------------

    // The framework; null before start and after `remove`.
    core::types::Ref<framework::Framework> _gpu;
    // The first viewport `resize` set: the reference for the stage's
    // coordinates. Null until then.
    core::types::Ref<core::types::Rectangle> init_rect;
    // The running load's progress function (current, total), or null.
    core::types::Ref<core::types::Function> on_load_progress;
    // The bitmap of an atlas index, from the last `loadTextures`.
    core::types::Ref<core::types::Function> on_get_bitmap_data;
    // Seconds between two load steps, and the countdown to the next one.
    double LOAD_INTERVAL = 0;
    double load_interval = 0;
    int total_load = 0;
    int current_load = 0;
    // By atlas index: images of that atlas on the GPU stage; none when never
    // counted or released by the load queue.
    std::vector<std::optional<int>> using_textures;
    // By atlas index: the atlas, or null.
    std::vector<core::types::Ref<framework::TextureAtlas>> textures_atlas;
    // The running load's atlases still to make, and still to release.
    std::vector<int> add_atlas_index_list;
    std::vector<int> remove_atlas_list;

    // ---- Operations ------------------------------------------------------

    core::types::Ref<framework::Sprite> createSprite();
    void addInRoot(const core::types::Ref<framework::DisplayNode>& object);
    void addChildIn(framework::Sprite* container, const core::types::Ref<framework::DisplayNode>& object);
    void removeChildFrom(framework::Sprite* container, const core::types::Ref<framework::DisplayNode>& object);
    void setSpriteChildIndex(framework::Sprite* container, const core::types::Ref<framework::DisplayNode>& object,
                             int index);
    // A null rectangle clears the clip; an object that is not a sprite is
    // left alone.
    void setClipRect(framework::DisplayNode* object, const core::types::Rectangle* rect);

    core::types::Ref<framework::Image> createImage(int n, int a, const framework::Texture::Pixels& bitmap,
                                                   double x, double y, double width, double height);
    core::types::Ref<framework::TextureAtlas> createAtlas(int a, const framework::Texture::Pixels& bitmap);
    bool isAtlas(int a) const;
    // Atlas a exists and holds its texture now.
    bool isResident(int a) const;
    // How long an unused atlas keeps its texture (`RELEASE_SECONDS` unless
    // set; tests shorten it).
    void setReleaseSeconds(double seconds) { release_seconds_ = seconds; }
    void loadTextures(const std::vector<int>& list, double seconds, core::types::Ref<core::types::Function> getBitmap,
                      core::types::Ref<core::types::Function> onProgress);

    core::types::Ref<framework::TextField> createTextField(int width, int height, const std::string& text,
                                                           const std::string& font, int size, uint32_t colour,
                                                           const std::string& align);
    core::types::Ref<core::types::Rectangle> textFieldtextBounds(framework::TextField* field);

    bool isApp() const { return true; }
    bool isDesktop() const { return true; }
    void resize(double designWidth, double designHeight, bool stretch);
    void remove();

    // ---- The application stage --------------------------------------------

    // Joins the stage with the program's services and starts the layer.
    void addToStage(const core::types::Ref<platform::ModuleHost>& host);
    // Leaves the stage: no more display frames, drawing or device events.
    void removeFromStage();
    bool onStage() const { return stage_ != nullptr; }

    // One display frame of the load queue.
    void loadStep();
    // One display frame of the atlases' residency: an atlas unused for
    // `RELEASE_SECONDS` is released.
    void releaseIdle();
    // Makes the textures of the atlases whose images joined the stage, and
    // announces every atlas made again from the image store's pixels.
    void makeWanted();
    // The drawing device failed: "on_error", then `remove`.
    void surfaceError(const std::string& why);
    // An event of the window's renderer (a device reset).
    void deviceEvent(const SDL_Event& e);

private:
    // Calls the callback named so in the items, if it is a function.
    void callBack(const char* name);
    void announce(int a);
    // Atlas a's pixels from the image store's function: a bitmap, or its
    // packed picture to be read band by band into the texture.
    framework::Texture::Pixels fetchPixels(int a);
    // Tells the image store that atlas a's pixels will be asked for soon.
    void prefetchBitmap(int a);
    // The atlas; made released (no texture yet) when `resident` is false and
    // the image store's function gave its pixels.
    core::types::Ref<framework::TextureAtlas> makeAtlas(int a, const framework::Texture::Pixels& bitmap,
                                                        bool resident);
    // An image of atlas a joined the stage: a released atlas is made before
    // the next frame.
    void want(int a);
    // Releases every atlas that no image on the stage uses.
    void releaseUnused();
    // Announces each atlas in `refetched_` once, and empties it.
    void announceRefetched();
    void grow(int a);
    // The use counting of one image of atlas a, region n.
    void watch(framework::Image* image, int a, int n, double x, double y, double width, double height);
    void detach();

    platform::Stage* stage_ = nullptr;
    platform::WindowRenderer* window_ = nullptr;
    core::types::Ref<core::types::Function> on_frame_, on_unload_;
    int event_hook_ = 0;
    std::function<void(SDL_Renderer*)> previous_draw_;
    std::function<bool()> previous_changed_;
    bool drawing_ = false;
    // Goes up with every `loadTextures`, so a step knows when its progress
    // report started another load.
    unsigned load_generation_ = 0;
    // Atlases whose pixels were fetched again (a device reset, a released
    // atlas made again), to announce.
    std::vector<int> refetched_;
    // By atlas index: display frames since an image of it was last on the
    // stage while it held its texture.
    std::vector<int> unused_frames_;
    // Released atlases whose images joined the stage, to make before the
    // next frame is drawn.
    std::vector<int> wanted_;
    double release_seconds_ = RELEASE_SECONDS;
};

}  // namespace modules::gpu
