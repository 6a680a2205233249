/*
 * Looks up the recipe name of a picture and runs the drawing function registered for it. known()
 * and draw() read the same table, so a name added there is at once accepted and drawable. "slice"
 * stands outside the table because it can fail on its parameters, which the table's functions have
 * no way to report.
 */
#include "tools/art/Recipes.h"

#include <functional>
#include <map>

#include "tools/art/ControlArt.h"
#include "tools/art/PieceArt.h"
#include "tools/art/PortraitArt.h"
#include "tools/art/SceneArt.h"
#include "tools/art/TextArt.h"

namespace tools::art {

namespace {

using Recipe = std::function<void(cairo_t*, const Picture&)>;

// A slice of a larger picture: the whole is drawn and the part cut out, so
// that neighbouring slices meet without a seam.
bool slice(cairo_t* cr, const Picture& p) {
    // compoundSize() also checks the name: an unknown one returns here, before there is a surface
    // to release. The result of compound() can then be ignored, as long as both functions accept
    // the same names.
    int w = 0, h = 0;
    std::string of = p.param("of");
    if (!SceneArt::compoundSize(of, w, h)) return false;
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* wc = cairo_create(whole);
    SceneArt::compound(wc, of);
    cairo_destroy(wc);
    // The negative offset moves the wanted part to the origin: with x = 30, column 30 of the whole
    // lands in column 0. Cairo takes its own reference to the surface, so ours can be dropped
    // after painting.
    cairo_set_source_surface(cr, whole, -p.number("x"), -p.number("y"));
    cairo_paint(cr);
    cairo_surface_destroy(whole);
    return true;
}

const std::map<std::string, Recipe>& table() {
    // Built on the first call and kept for the rest of the run.
    static const std::map<std::string, Recipe> t = {
        {"backdrop", SceneArt::backdrop},       {"headline", SceneArt::headline},
        {"board", SceneArt::board},             {"bar", SceneArt::bar},
        {"fill", SceneArt::fill},               {"level_marker", SceneArt::levelMarker},
        {"level_line", SceneArt::levelLine},    {"spotlight", SceneArt::spotlight},
        {"push_bar", SceneArt::pushBar},        {"panel", SceneArt::panel},
        {"glow", SceneArt::glow},               {"tutorial_arrow", SceneArt::tutorialArrow},
        {"button", ControlArt::button},         {"icon_button", ControlArt::iconButton},
        {"coin_button", ControlArt::coinButton}, {"small_button", ControlArt::smallButton},
        {"close_button", ControlArt::closeButton}, {"close_tab", ControlArt::closeTab},
        {"checkbox", ControlArt::checkbox},     {"slider", ControlArt::slider},
        {"booster_face", ControlArt::boosterFace}, {"booster_icon", ControlArt::boosterIcon},
        {"login_button", ControlArt::loginButton}, {"coins_bar", ControlArt::coinsBar},
        {"badge", ControlArt::badge},           {"padlock", ControlArt::padlock},
        {"room_tile", ControlArt::roomTile},    {"room_lock", ControlArt::roomLock},
        {"selection", ControlArt::selection},   {"dialog", ControlArt::dialog},
        {"piece", PieceArt::piece},             {"piece_face", PieceArt::pieceFace},
        {"marker", PieceArt::marker},           {"burst", PieceArt::burst},
        {"star", PieceArt::star},               {"booster_art", PieceArt::boosterArt},
        {"collect_item", PieceArt::collectItem}, {"portrait", PortraitArt::portrait},
        {"avatar", PortraitArt::avatar},        {"portrait_frame", PortraitArt::frame},
        {"portrait_back", PortraitArt::back},   {"digit", TextArt::digit},
        {"caption", TextArt::caption},          {"message", TextArt::message},
        {"glyph", TextArt::glyph},              {"progress", TextArt::progress},
    };
    return t;
}

}  // namespace

// True for "slice" whatever its "of" parameter says, so draw() can still return false for a known
// recipe.
bool Recipes::known(const std::string& recipe) { return recipe == "slice" || table().count(recipe) != 0; }

bool Recipes::draw(cairo_t* cr, const Picture& p) {
    if (p.recipe == "slice") return slice(cr, p);
    auto it = table().find(p.recipe);
    // Uses find() and not operator[], which could not be used on a const map.
    if (it == table().end()) return false;
    it->second(cr, p);
    return true;
}

}  // namespace tools::art
