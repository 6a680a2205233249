#pragma once
// Pieces of the three rooms, the super piece, the special-piece markers and
// the effects drawn around pieces (bursts, stars, booster pictures).

#include "tools/art/Catalogue.h"
#include "tools/art/Drawing.h"

namespace tools::art {

class PieceArt {
public:
    static void piece(cairo_t* cr, const Picture& p);
    static void pieceFace(cairo_t* cr, const Picture& p);
    static void marker(cairo_t* cr, const Picture& p);
    static void burst(cairo_t* cr, const Picture& p);
    static void star(cairo_t* cr, const Picture& p);
    static void boosterArt(cairo_t* cr, const Picture& p);
    static void collectItem(cairo_t* cr, const Picture& p);

    // The colour of a colour slot (0 to 7).
    static Color slotColor(int slot);
    // A piece drawn in a square of side s at (x, y); room 3 is the super piece.
    static void drawPiece(cairo_t* cr, int room, int slot, double x, double y, double s);

private:
    static void gem(cairo_t* cr, int slot, double cx, double cy, double s);
    static void pastry(cairo_t* cr, int slot, double cx, double cy, double s);
    static void pet(cairo_t* cr, int slot, double cx, double cy, double s);
    static void superPiece(cairo_t* cr, double cx, double cy, double s);
};

}  // namespace tools::art
