#include "modules/gpu/GpuRoot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/types/Array.h"
#include "core/types/Numbers.h"
#include "core/utils/Trace.h"
#include "modules/gpu/GpuGameRoot.h"
#include "platform/BlendMode.h"
#include "platform/Stage.h"
#include "platform/WindowRenderer.h"

namespace modules::gpu {

using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Numbers;
using core::types::Rectangle;
using core::types::Ref;
using core::types::Value;
using core::types::WeakRef;
using framework::DisplayNode;
using framework::Image;
using framework::Sprite;
using framework::TextField;
using framework::TextureAtlas;
using platform::BitmapData;

namespace {

using Args = std::vector<Value>;

// Read in place: a property write copies no argument.
const Value& arg(const Args& a, size_t i) {
    static const Value none;
    return i < a.size() ? a[i] : none;
}
double number(const Args& a, size_t i) {
    const Value& v = arg(a, i);
    return v.isNumber() ? v.asNumber() : v.toNumber();
}
int integer(const Args& a, size_t i) { return Numbers::toInt(number(a, i)); }
std::string text(const Args& a, size_t i) { return arg(a, i).isNull() ? std::string() : arg(a, i).toText(); }

template <class T>
Ref<T> handle(const Args& a, size_t i) {
    const Value& v = arg(a, i);
    return v.isHandle() ? v.as<T>() : nullptr;
}

// A bitmap, or a packed picture's bands, from a value.
framework::Texture::Pixels pixelsOf(const Value& v) {
    if (!v.isHandle()) return {};
    if (Ref<BitmapData> bitmap = v.as<BitmapData>()) return bitmap;
    return v.as<platform::PackedPixels::Bands>();
}
framework::Texture::Pixels pixels(const Args& a, size_t i) { return pixelsOf(arg(a, i)); }

// An atlas with nothing to show, for an image that cannot have one.
Ref<TextureAtlas> emptyAtlas() { return make<TextureAtlas>(make<framework::Texture>(nullptr, BitmapData(0, 0))); }

// The renderer drives an accelerated OpenGL or OpenGL ES 2 device.
bool accelerated(SDL_Renderer* renderer, std::string& why) {
    SDL_RendererInfo info{};
    if (!renderer) {
        why = "the window has no renderer";
        return false;
    }
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        why = std::string("no renderer information: ") + SDL_GetError();
        return false;
    }
    const std::string name = info.name ? info.name : "";
    if (!(info.flags & SDL_RENDERER_ACCELERATED) || (name != "opengl" && name != "opengles2")) {
        why = "the window's renderer \"" + name + "\" is not an accelerated OpenGL one";
        return false;
    }
    return true;
}

}  // namespace

GpuRoot::GpuRoot() {
    // Each operation as an item, holding the root only weakly: the items
    // are the root's own, and a caller may keep one past the root's end.
    auto op = [this](const char* name, std::function<Value(GpuRoot&, const Args&)> body) {
        set(name, Function::of([self = WeakRef<GpuRoot>(this), body = std::move(body)](const Args& a) {
                Ref<GpuRoot> g = self.lock();
                return g ? body(*g, a) : Value();
            }));
    };
    auto onNode = [](void (DisplayNode::*set)(double)) {
        return [set](GpuRoot&, const Args& a) {
            if (auto n = handle<DisplayNode>(a, 0)) ((*n).*set)(number(a, 1));
            return Value();
        };
    };
    op("createSprite", [](GpuRoot& g, const Args&) { return Value(g.createSprite()); });
    op("addInRoot", [](GpuRoot& g, const Args& a) {
        g.addInRoot(handle<DisplayNode>(a, 0));
        return Value();
    });
    op("addChildIn", [](GpuRoot& g, const Args& a) {
        g.addChildIn(handle<Sprite>(a, 0).get(), handle<DisplayNode>(a, 1));
        return Value();
    });
    op("removeChildFrom", [](GpuRoot& g, const Args& a) {
        g.removeChildFrom(handle<Sprite>(a, 0).get(), handle<DisplayNode>(a, 1));
        return Value();
    });
    op("setVisible", [](GpuRoot&, const Args& a) {
        if (auto n = handle<DisplayNode>(a, 0)) n->setVisible(arg(a, 1).toBool());
        return Value();
    });
    op("setX", onNode(&DisplayNode::setX));
    op("setY", onNode(&DisplayNode::setY));
    op("setScaleX", onNode(&DisplayNode::setScaleX));
    op("setScaleY", onNode(&DisplayNode::setScaleY));
    op("setRotation", onNode(&DisplayNode::setRotation));
    op("setAlpha", onNode(&DisplayNode::setAlpha));
    op("setBlendMode", [](GpuRoot&, const Args& a) {
        if (auto n = handle<DisplayNode>(a, 0)) n->setBlendMode(platform::blendModeFromName(text(a, 1)));
        return Value();
    });
    op("setSpriteChildIndex", [](GpuRoot& g, const Args& a) {
        g.setSpriteChildIndex(handle<Sprite>(a, 0).get(), handle<DisplayNode>(a, 1), integer(a, 2));
        return Value();
    });
    op("setClipRect", [](GpuRoot& g, const Args& a) {
        g.setClipRect(handle<DisplayNode>(a, 0).get(), handle<Rectangle>(a, 1).get());
        return Value();
    });
    op("createImage", [](GpuRoot& g, const Args& a) {
        return Value(g.createImage(integer(a, 0), integer(a, 1), pixels(a, 2), number(a, 3), number(a, 4),
                                   number(a, 5), number(a, 6)));
    });
    op("createAtlas", [](GpuRoot& g, const Args& a) {
        return Value(g.createAtlas(integer(a, 0), pixels(a, 1)));
    });
    op("isAtlas", [](GpuRoot& g, const Args& a) { return Value(g.isAtlas(integer(a, 0))); });
    op("loadTextures", [](GpuRoot& g, const Args& a) {
        std::vector<int> list;
        if (Ref<Array> items = handle<Array>(a, 0))
            for (const Value& v : items->items) list.push_back(Numbers::toInt(v.toNumber()));
        g.loadTextures(list, number(a, 1), handle<Function>(a, 2), handle<Function>(a, 3));
        return Value();
    });
    op("createTextField", [](GpuRoot& g, const Args& a) {
        return Value(g.createTextField(integer(a, 0), integer(a, 1), text(a, 2), text(a, 3), integer(a, 4),
                                       static_cast<uint32_t>(Numbers::toInt(number(a, 5))), text(a, 6)));
    });
    op("textFieldSetText", [](GpuRoot&, const Args& a) {
        if (auto t = handle<TextField>(a, 0)) t->setText(text(a, 1));
        return Value();
    });
    op("textFieldtextBounds", [](GpuRoot& g, const Args& a) {
        return Value(g.textFieldtextBounds(handle<TextField>(a, 0).get()));
    });
    op("isApp", [](GpuRoot& g, const Args&) { return Value(g.isApp()); });
    op("isDesktop", [](GpuRoot& g, const Args&) { return Value(g.isDesktop()); });
    op("resize", [](GpuRoot& g, const Args& a) {
        g.resize(number(a, 0), number(a, 1), arg(a, 2).toBool());
        return Value();
    });
    op("remove", [](GpuRoot& g, const Args&) {
        g.remove();
        return Value();
    });
    op("addToStage", [](GpuRoot& g, const Args& a) {
        g.addToStage(handle<platform::ModuleHost>(a, 0));
        return Value();
    });
    op("removeFromStage", [](GpuRoot& g, const Args&) {
        g.removeFromStage();
        return Value();
    });
    set("on_start", Value());
    set("on_error", Value());
}

GpuRoot::~GpuRoot() {
    // Weak handles to the root already answer null here.
    remove();
}

// ---- Tree and properties ------------------------------------------------

Ref<Sprite> GpuRoot::createSprite() { return make<Sprite>(); }

void GpuRoot::addInRoot(const Ref<DisplayNode>& object) {
    if (object && GpuGameRoot::game_root) GpuGameRoot::game_root->addChild(object);
}

void GpuRoot::addChildIn(Sprite* container, const Ref<DisplayNode>& object) {
    if (container && object) container->addChild(object);
}

void GpuRoot::removeChildFrom(Sprite* container, const Ref<DisplayNode>& object) {
    if (container && object) container->removeChild(object);
}

void GpuRoot::setSpriteChildIndex(Sprite* container, const Ref<DisplayNode>& object, int index) {
    if (container && object) container->setChildIndex(object, index);
}

void GpuRoot::setClipRect(DisplayNode* object, const Rectangle* rect) {
    auto* sprite = dynamic_cast<Sprite*>(object);
    if (!sprite) return;
    if (rect)
        sprite->setClipRect(Sprite::Rect{rect->x, rect->y, rect->width, rect->height});
    else
        sprite->setClipRect(std::nullopt);
}

// ---- Atlases and images ---------------------------------------------------

void GpuRoot::grow(int a) {
    const size_t need = static_cast<size_t>(a) + 1;
    if (using_textures.size() < need) using_textures.resize(need);
    if (textures_atlas.size() < need) textures_atlas.resize(need);
    if (unused_frames_.size() < need) unused_frames_.resize(need);
}

bool GpuRoot::isAtlas(int a) const {
    return a >= 0 && static_cast<size_t>(a) < textures_atlas.size() && textures_atlas[a];
}

bool GpuRoot::isResident(int a) const { return isAtlas(a) && textures_atlas[a]->texture()->sdl(); }

void GpuRoot::announce(int a) {
    if (platform::Stage* s = platform::Stage::current()) s->dispatchEvent(EVENT_DISPOSE_ATLAS, Numbers::toText(a));
}

framework::Texture::Pixels GpuRoot::fetchPixels(int a) {
    Ref<Function> get = on_get_bitmap_data;
    if (!get) return {};
    return pixelsOf(get->call({a}));
}

void GpuRoot::prefetchBitmap(int a) {
    // The second argument asks only for the unpacking to start.
    if (Ref<Function> get = on_get_bitmap_data) get->call({a, true});
}

Ref<TextureAtlas> GpuRoot::createAtlas(int a, const framework::Texture::Pixels& bitmap) { return makeAtlas(a, bitmap, true); }

Ref<TextureAtlas> GpuRoot::makeAtlas(int a, const framework::Texture::Pixels& pixels, bool resident) {
    if (a < 0) {
        TRACE("GPU layer: no atlas index ", a);
        return emptyAtlas();
    }
    grow(a);
    if (textures_atlas[a]) return textures_atlas[a];
    Ref<framework::RenderDevice> device = _gpu ? _gpu->device() : nullptr;
    // Without a drawing device (before start, after `remove`) nothing is
    // shown: an empty atlas, kept nowhere.
    if (!device || !device->alive()) return emptyAtlas();
    // After a device reset the pixels come again from the image store.
    auto source = [self = WeakRef<GpuRoot>(this), a]() -> framework::Texture::Pixels {
        Ref<GpuRoot> g = self.lock();
        if (!g) return {};
        framework::Texture::Pixels pixels = g->fetchPixels(a);
        // The image store may have made a copy again: announced once the
        // atlas is.
        if (pixels.bitmap || pixels.bands) g->refetched_.push_back(a);
        return pixels;
    };
    if (!resident && on_get_bitmap_data) {
        // Its pixels come from the image store when an image of it joins
        // the stage.
        textures_atlas[a] = make<TextureAtlas>(make<framework::Texture>(device, pixels.width(), pixels.height(), source));
        unused_frames_[a] = 0;
        announce(a);
        return textures_atlas[a];
    }
    Ref<framework::Texture> texture;
    if (pixels.bitmap) {
        texture = make<framework::Texture>(device, *pixels.bitmap, source);
    } else {
        // The pixels given, or else those the store's function gives (a
        // packed picture comes band by band, without a copy of the whole);
        // announced below.
        Ref<platform::PackedPixels::Bands> given = pixels.bands;
        auto first = [given, source]() mutable -> framework::Texture::Pixels {
            if (!given) return source();
            return std::exchange(given, nullptr);
        };
        texture = make<framework::Texture>(device, 0, 0, std::move(first));
        texture->makeResident();
        texture->setSource(source);
        refetched_.erase(std::remove(refetched_.begin(), refetched_.end(), a), refetched_.end());
    }
    Ref<TextureAtlas> atlas = make<TextureAtlas>(texture);
    if (!texture->sdl()) {
        // Kept out of the list, and the image store keeps its copy: a later
        // use tries again. The texture stays empty: nothing makes it again
        // outside the list.
        texture->dispose();
        TRACE("GPU layer: atlas ", a, " could not be made",
              (pixels.bitmap && !pixels.bitmap->empty()) || pixels.bands ? "" : " (no bitmap)");
        return atlas;
    }
    textures_atlas[a] = atlas;
    unused_frames_[a] = 0;
    announce(a);
    return atlas;
}

void GpuRoot::want(int a) {
    if (!isAtlas(a) || !textures_atlas[a]->texture()->evicted()) return;
    if (std::find(wanted_.begin(), wanted_.end(), a) != wanted_.end()) return;
    wanted_.push_back(a);
    prefetchBitmap(a);
}

void GpuRoot::makeWanted() {
    std::vector<int> list;
    list.swap(wanted_);
    if (!list.empty()) releaseUnused();
    for (int a : list) {
        // Made also when its images left again meanwhile: the unpacking the
        // store started is used, and the atlas is released again later.
        if (!isAtlas(a)) continue;
        Ref<framework::Texture> texture = textures_atlas[a]->texture();
        if (texture->evicted() && !texture->makeResident()) TRACE("GPU layer: atlas ", a, " could not be made again");
        unused_frames_[a] = 0;
    }
    announceRefetched();
}

void GpuRoot::announceRefetched() {
    std::vector<int> list;
    list.swap(refetched_);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (int a : list)
        if (isAtlas(a)) announce(a);
}

void GpuRoot::releaseUnused() {
    // Room for the atlases about to be made: those no image on the stage
    // uses go first, whatever their time. The frame about to be drawn walks
    // the scene again (it changed), so no frame is sent again with them.
    if (!on_get_bitmap_data) return;
    bool released = false;
    for (size_t a = 0; a < textures_atlas.size(); ++a) {
        const Ref<TextureAtlas>& atlas = textures_atlas[a];
        const int uses = a < using_textures.size() && using_textures[a] ? *using_textures[a] : 0;
        if (!atlas || !atlas->texture()->sdl() || uses > 0) continue;
        unused_frames_[a] = 0;
        released = atlas->texture()->evict() || released;
    }
    if (released) _gpu->device()->settle();
}

void GpuRoot::releaseIdle() {
    // Without the store's function a released atlas could not come back.
    // The frame drawn last must show the scene as it is, so that a frame
    // sent again refers to no texture freed here.
    if (!_gpu || !on_get_bitmap_data || _gpu->changed()) {
        for (int& n : unused_frames_) n = 0;
        return;
    }
    const int limit = static_cast<int>(std::lround(release_seconds_ * platform::Stage::FRAME_RATE));
    bool released = false;
    for (size_t a = 0; a < textures_atlas.size(); ++a) {
        const Ref<TextureAtlas>& atlas = textures_atlas[a];
        const int uses = a < using_textures.size() && using_textures[a] ? *using_textures[a] : 0;
        if (!atlas || !atlas->texture()->sdl() || uses > 0) {
            unused_frames_[a] = 0;
            continue;
        }
        if (++unused_frames_[a] < limit) continue;
        unused_frames_[a] = 0;
        released = atlas->texture()->evict() || released;
    }
    if (released) _gpu->device()->settle();
}

void GpuRoot::watch(Image* image, int a, int n, double x, double y, double width, double height) {
    image->stageListener = [self = WeakRef<GpuRoot>(this), image, a, n, x, y, width, height](bool on) {
        Ref<GpuRoot> g = self.lock();
        if (!g) return;
        if (on) {
            // Its atlas was released while it was away (or could not be
            // made when it was created): it draws from the atlas made now,
            // never from a freed texture.
            if (!image->drawable()) {
                Ref<TextureAtlas> atlas = g->createAtlas(a, {});
                const std::string name = Numbers::toText(n);
                if (!atlas->hasRegion(name)) atlas->addRegion(name, x, y, width, height);
                image->setRegion(*atlas->getRegion(name));
            }
            g->grow(a);
            auto& count = g->using_textures[a];
            count = count ? *count + 1 : 1;
            g->want(a);
        } else if (static_cast<size_t>(a) < g->using_textures.size()) {
            auto& count = g->using_textures[a];
            if (count) count = *count - 1;
        }
    };
}

Ref<Image> GpuRoot::createImage(int n, int a, const framework::Texture::Pixels& bitmap, double x, double y, double width,
                                double height) {
    Ref<TextureAtlas> atlas = createAtlas(a, bitmap);
    const std::string name = Numbers::toText(n);
    if (!atlas->hasRegion(name)) atlas->addRegion(name, x, y, width, height);
    Ref<Image> image = make<Image>(*atlas->getRegion(name));
    image->name = Numbers::toText(a);
    if (a >= 0) watch(image.get(), a, n, x, y, width, height);
    return image;
}

// ---- The load queue -------------------------------------------------------

void GpuRoot::loadTextures(const std::vector<int>& list, double seconds, Ref<Function> getBitmap,
                           Ref<Function> onProgress) {
    ++load_generation_;
    on_load_progress = onProgress;
    on_get_bitmap_data = getBitmap;
    remove_atlas_list.clear();
    for (size_t a = 0; a < using_textures.size(); ++a)
        if (using_textures[a] && std::find(list.begin(), list.end(), int(a)) == list.end())
            remove_atlas_list.push_back(int(a));
    add_atlas_index_list.clear();
    for (int a : list) {
        if (a >= 0)
            add_atlas_index_list.push_back(a);
        else
            TRACE("GPU layer: load skips atlas index ", a);
    }
    current_load = 0;
    total_load = static_cast<int>(add_atlas_index_list.size() + remove_atlas_list.size());
    if (total_load == 0) {
        // Nothing to do: done at once, before the caller goes on waiting.
        LOAD_INTERVAL = 0;
        on_load_progress = nullptr;
        if (onProgress) onProgress->call({0, 0});
        return;
    }
    LOAD_INTERVAL = seconds / total_load;
}

void GpuRoot::loadStep() {
    if (!on_load_progress) return;
    load_interval -= 1.0 / platform::Stage::FRAME_RATE;
    if (load_interval > 0) return;
    load_interval = LOAD_INTERVAL;
    if (!remove_atlas_list.empty()) {
        const int a = remove_atlas_list.back();
        remove_atlas_list.pop_back();
        grow(a);
        auto& count = using_textures[a];
        if (count && *count <= 0) {
            count.reset();
            if (textures_atlas[a]) textures_atlas[a]->dispose();
            textures_atlas[a] = nullptr;
        }
        announce(a);
    } else if (!add_atlas_index_list.empty()) {
        const int a = add_atlas_index_list.back();
        add_atlas_index_list.pop_back();
        // Made released unless images of it are on the stage: its pixels
        // are asked for, and its texture made, when one joins.
        grow(a);
        const bool used = using_textures[a] && *using_textures[a] > 0;
        makeAtlas(a, {}, used);
    }
    ++current_load;
    const unsigned generation = load_generation_;
    Ref<Function> progress = on_load_progress;
    if (progress) progress->call({current_load, total_load});
    if (generation == load_generation_ && current_load >= total_load) on_load_progress = nullptr;
}

// ---- Text -----------------------------------------------------------------

Ref<TextField> GpuRoot::createTextField(int width, int height, const std::string& text, const std::string& font,
                                        int size, uint32_t colour, const std::string& align) {
    platform::TextFormat format;
    if (!font.empty()) format.font = font;
    format.size = size;
    format.color = colour & 0xFFFFFFu;
    format.align = platform::TextFormat::alignFromName(align);
    return make<TextField>(_gpu ? _gpu->device() : nullptr, width, height, text, format);
}

Ref<Rectangle> GpuRoot::textFieldtextBounds(TextField* field) {
    if (!field) return make<Rectangle>();
    const TextField::Bounds b = field->textBounds();
    return make<Rectangle>(b.x, b.y, b.width, b.height);
}

// ---- The viewport ---------------------------------------------------------

void GpuRoot::resize(double W, double H, bool stretch) {
    if (!_gpu || !_gpu->running() || !stage_) return;
    const double w = stage_->stageWidth(), h = stage_->stageHeight();
    // The SDL window's size is its full-screen size while full screen. A
    // minimised window has no size to fit: the last fit stays.
    if (!(w > 0) || !(h > 0) || !(W > 0) || !(H > 0)) return;
    _gpu->setViewport({0, 0, w, h});
    if (!init_rect) init_rect = make<Rectangle>(0, 0, w, h);
    _gpu->setStageSize(init_rect->width, init_rect->height);
    const Ref<GpuGameRoot>& root = GpuGameRoot::game_root;
    if (!root) return;
    const double bx = init_rect->width / W, by = init_rect->height / H;
    const double sx = w / W, sy = h / H;
    if (stretch) {
        root->setX(0);
        root->setY(0);
        root->setScaleX(bx);
        root->setScaleY(by);
    } else {
        const double m = std::min(sx, sy), fx = m / sx, fy = m / sy;
        root->setX(W * (1 - fx) * 0.5 * bx);
        root->setY(H * (1 - fy) * 0.5 * by);
        root->setScaleX(fx * bx);
        root->setScaleY(fy * by);
    }
}

// ---- Start, errors and the end --------------------------------------------

void GpuRoot::callBack(const char* name) {
    Ref<Function> f = get(name).asFunction();
    if (f) f->call({});
}

void GpuRoot::addToStage(const Ref<platform::ModuleHost>& host) {
    if (stage_) return;
    if (host) host->install();
    stage_ = platform::Stage::current();
    if (!stage_) {
        surfaceError("no application stage to draw on");
        return;
    }
    const WeakRef<GpuRoot> self(this);
    auto with = [self](auto fn) {
        return [self, fn](const Args&) {
            if (Ref<GpuRoot> g = self.lock()) fn(*g);
            return Value();
        };
    };
    // Display frames step the load queue; the end of the run ends the layer.
    on_frame_ = Function::of(with([](GpuRoot& g) {
        g.releaseIdle();
        g.loadStep();
    }));
    on_unload_ = Function::of(with([](GpuRoot& g) { g.remove(); }));
    stage_->addEventListener(platform::Stage::ENTER_FRAME, on_frame_);
    stage_->addEventListener(platform::Stage::UNLOAD, on_unload_);
    // The SDL window places itself top left and scales nothing of its own.

    // The drawing surface: the window's renderer, which must be accelerated.
    window_ = platform::WindowRenderer::current();
    std::string why = "the application stage has no window";
    if (!window_ || !accelerated(window_->renderer(), why)) {
        surfaceError(why);
        return;
    }
    event_hook_ = window_->addEventHook([self](const SDL_Event& e) {
        Ref<GpuRoot> g = self.lock();
        if (g && g->_gpu) g->deviceEvent(e);
    });

    _gpu = make<framework::Framework>(
        window_->renderer(), [] { return Ref<Sprite>(make<GpuGameRoot>()); }, stage_->stageWidth(),
        stage_->stageHeight());
    _gpu->handleLostContext = true;
    _gpu->onRootCreated = [self] {
        if (Ref<GpuRoot> g = self.lock()) g->callBack("on_start");
    };
    _gpu->onError = [self](const std::string& reason) {
        if (Ref<GpuRoot> g = self.lock()) g->surfaceError(reason);
    };
    // The hooks drawn before (the native display list's) come back when the
    // layer leaves: a failure after start leaves no blank window. A frame
    // is presented only when the scene changed.
    previous_draw_ = window_->drawHook();
    previous_changed_ = window_->changeHook();
    window_->setDrawHook(
        [self](SDL_Renderer*) {
            Ref<GpuRoot> g = self.lock();
            if (!g || !g->_gpu) return;
            Ref<framework::Framework> gpu = g->_gpu;
            g->makeWanted();
            if (!g->_gpu) return;
            if (g->stage_) gpu->setBackdrop(g->stage_->backdrop());
            gpu->render();
            // A released atlas an image drew without having joined the
            // stage (made while drawing).
            g->announceRefetched();
        },
        [self] {
            Ref<GpuRoot> g = self.lock();
            return g && g->_gpu && (g->_gpu->changed() || !g->wanted_.empty());
        });
    drawing_ = true;
    _gpu->start();
}

void GpuRoot::deviceEvent(const SDL_Event& e) {
    refetched_.clear();
    Ref<framework::Framework>(_gpu)->handleEvent(e);
    // After a device reset every atlas made again from the image store's
    // pixels is announced once more, so the store frees the copy it made.
    announceRefetched();
}

void GpuRoot::detach() {
    if (!stage_) return;
    stage_->removeEventListener(platform::Stage::ENTER_FRAME, on_frame_);
    stage_->removeEventListener(platform::Stage::UNLOAD, on_unload_);
    on_frame_ = on_unload_ = nullptr;
    if (window_) {
        if (drawing_) window_->setDrawHook(std::move(previous_draw_), std::move(previous_changed_));
        previous_draw_ = nullptr;
        previous_changed_ = nullptr;
        if (event_hook_) window_->removeEventHook(event_hook_);
    }
    drawing_ = false;
    event_hook_ = 0;
    window_ = nullptr;
    stage_ = nullptr;
}

void GpuRoot::removeFromStage() { detach(); }

void GpuRoot::surfaceError(const std::string& why) {
    TRACE("GPU layer failed: ", why);
    Ref<GpuRoot> keep(this);
    callBack("on_error");
    remove();
}

void GpuRoot::remove() {
    // A load under way ends here: the layer steps it no more, and its
    // functions (which hold their callers) are let go.
    ++load_generation_;
    on_load_progress = nullptr;
    on_get_bitmap_data = nullptr;
    add_atlas_index_list.clear();
    remove_atlas_list.clear();
    wanted_.clear();
    if (GpuGameRoot::game_root) {
        GpuGameRoot::game_root->removeFromParent();
        GpuGameRoot::game_root = nullptr;
    }
    if (_gpu) {
        Ref<framework::Framework> gpu = _gpu;
        _gpu = nullptr;
        gpu->stop();
        gpu->dispose();
    }
    detach();
}

}  // namespace modules::gpu
