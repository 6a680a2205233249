/*
 * Paints each picture on a surface of its own, pastes it into its region of an atlas sheet and
 * encodes the sheets as PNG, as packed pixels inside generated C++ source, and as one reduced
 * contact sheet. The layout must come from the same catalogue and be free of errors, because its
 * regions are looked up by picture number and its atlas numbers select the sheets. Everything is
 * encoded in memory first, and no file is touched if drawing or packing reported an error. Each
 * file then goes through save, which writes under a temporary name and renames.
 */
#include "tools/art/AtlasWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/BitmapData.h"
#include "platform/PackedPixels.h"
#include "tools/art/Drawing.h"
#include "tools/art/Packer.h"
#include "tools/art/Recipes.h"

namespace tools::art {

namespace {

// Cairo hands over the PNG in pieces, so each call appends to the vector passed as closure.
cairo_status_t toVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Copies the outermost ring of a region one pixel outward into the gap, so
// that a picture drawn stretched samples its own edge, not the empty gap.
void bleed(cairo_surface_t* s, const Region& r) {
    // Cairo must finish pending drawing before the pixels are changed directly, and must be told
    // afterwards with mark_dirty, or it may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int W = cairo_image_surface_get_width(s), H = cairo_image_surface_get_height(s);
    // The stride is in bytes and may exceed 4 * W, so the row offset is added to the byte pointer
    // before the cast.
    auto px = [&](int x, int y) -> uint32_t& { return *reinterpret_cast<uint32_t*>(data + y * stride + x * 4); };
    int x0 = r.x, y0 = r.y, x1 = r.x + r.width - 1, y1 = r.y + r.height - 1;
    for (int x = x0; x <= x1; ++x) {
        if (y0 > 0) px(x, y0 - 1) = px(x, y0);
        if (y1 + 1 < H) px(x, y1 + 1) = px(x, y1);
    }
    // Runs after the rows and includes the two rows just written, which fills the corners. For a
    // 10 by 10 region at (3, 3), pixel (2, 2) takes (3, 2), itself a copy of (3, 3).
    for (int y = std::max(0, y0 - 1); y <= std::min(H - 1, y1 + 1); ++y) {
        if (x0 > 0) px(x0 - 1, y) = px(x0, y);
        if (x1 + 1 < W) px(x1 + 1, y) = px(x1, y);
    }
    cairo_surface_mark_dirty(s);
}

// Fills a neighbouring temporary file and renames it, so that the final name does not show a file
// still being written. The inner block closes the stream before the rename.
bool save(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// The sheet's pixels packed as the program shows them: each pixel as the
// sheet's PNG file carries it (straight colour, divided out of the
// premultiplied word with rounding, as cairo writes it), premultiplied
// again as the program's bitmaps are, so that the packed form and the PNG
// file show the same words.
std::vector<unsigned char> packed(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint32_t> words(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Cairo's ARGB32 keeps alpha in the top byte of a native-endian word, with the colours
            // already multiplied by it.
            const uint32_t p = row[x], a = p >> 24;
            uint32_t straight = 0;
            // Fully transparent pixels become 0, which also avoids dividing by zero.
            if (a) {
                // Adding half of alpha rounds to nearest: with alpha 128 a stored 64 gives (16320
                // + 64) / 128 = 128. A premultiplied channel is at most alpha, so the result stays
                // within 255 and cannot spill into the next channel.
                auto c = [&](int shift) { return ((((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
                straight = a << 24 | c(16) | c(8) | c(0);
            }
            words[size_t(y) * w + x] = platform::BitmapData::premultiply(straight);
        }
    }
    return platform::PackedPixels::pack(words.data(), w, h);
}

// Writes the bytes as adjacent C string literals, which the compiler joins again.
void literal(std::ostringstream& os, const std::vector<unsigned char>& bytes) {
    static const char* oct = "01234567";
    int col = 0;
    os << "\"";
    for (unsigned char b : bytes) {
        // Tested before each byte, so an escape is not split; a line can reach 163 columns when an
        // escape starts at 159.
        if (col >= 160) {
            os << "\"\n\"";
            col = 0;
        }
        // The question mark is escaped as well, so that no two of them can form a trigraph in the
        // source.
        if (b >= 0x20 && b < 0x7f && b != '\\' && b != '"' && b != '?') {
            os << static_cast<char>(b);
            col += 1;
        } else {
            // Three octal digits are always written, as an escape ends after three: byte 1
            // followed by the character 7 becomes \0017 and still reads as two bytes.
            os << '\\' << oct[(b >> 6) & 7] << oct[(b >> 3) & 7] << oct[b & 7];
            col += 4;
        }
    }
    os << "\"";
}

// The sheets and atlases run in parallel by position. Region rows follow picture order, so a
// picture's number is its row in the table.
std::string source(const AtlasLayout& layout, const std::vector<AtlasSpec>& atlases,
                   const std::vector<std::vector<unsigned char>>& sheets) {
    std::ostringstream os;
    os << "// Made by art_gen from the picture catalogue; not to be edited.\n";
    os << "#include \"config/ArtData.h\"\n\nnamespace config {\n\nnamespace {\n\n";
    os << "const ArtData::Region REGIONS[] = {\n";
    for (const Region& r : layout.regions)
        os << "    {" << r.atlas << ", " << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "},\n";
    os << "};\n\n";
    for (size_t i = 0; i < sheets.size(); ++i) {
        os << "const char SHEET_" << i << "[] =\n";
        literal(os, sheets[i]);
        os << ";\n\n";
    }
    os << "const ArtData::Sheet SHEETS[] = {\n";
    // The length is written out because the bytes may contain zeros and each literal gains a
    // terminating zero that is not sheet data.
    for (size_t i = 0; i < sheets.size(); ++i)
        os << "    {reinterpret_cast<const unsigned char*>(SHEET_" << i << "), " << sheets[i].size() << ", "
           << atlases[i].width << ", " << atlases[i].height << "},\n";
    os << "};\n\n}  // namespace\n\n";
    os << "int ArtData::regionCount() { return " << layout.regions.size() << "; }\n";
    os << "const ArtData::Region* ArtData::regions() { return REGIONS; }\n";
    os << "int ArtData::sheetCount() { return " << sheets.size() << "; }\n";
    os << "const ArtData::Sheet* ArtData::sheets() { return SHEETS; }\n\n";
    os << "}  // namespace config\n";
    return os.str();
}

// All atlases at half size side by side, on a checkerboard that shows
// transparency, each with its number.
std::vector<unsigned char> contactSheet(const std::vector<cairo_surface_t*>& sheets) {
    const double k = 0.5;
    const int pad = 24, label = 30, cols = 5;
    std::vector<std::pair<int, int>> at(sheets.size());
    // The first pass only assigns places, since the canvas size is known once the last row is laid
    // out.
    int x = pad, y = pad, rowH = 0, W = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        int w = static_cast<int>(cairo_image_surface_get_width(sheets[i]) * k);
        int h = static_cast<int>(cairo_image_surface_get_height(sheets[i]) * k);
        // The first row takes four sheets and later rows take five, so new rows start at 4, 9, 14
        // and so on.
        bool newRow = i == 4 || (i > 4 && (i - 4) % cols == 0);
        if (newRow) {
            x = pad;
            y += rowH + label + pad;
            rowH = 0;
        }
        at[i] = {x, y};
        x += w + pad;
        rowH = std::max(rowH, h);
        W = std::max(W, x);
    }
    int H = y + rowH + label + pad;
    // RGB24 has no alpha, so transparent parts of the sheets show the checkerboard painted beneath
    // them.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < sheets.size(); ++i) {
        int w = static_cast<int>(cairo_image_surface_get_width(sheets[i]) * k);
        int h = static_cast<int>(cairo_image_surface_get_height(sheets[i]) * k);
        int ox = at[i].first, oy = at[i].second + label;
        for (int cy = 0; cy < h; cy += 16)
            for (int cx = 0; cx < w; cx += 16) {
                bool dark = ((cx / 16) + (cy / 16)) % 2;
                cairo_rectangle(cr, ox + cx, oy + cy, std::min(16, w - cx), std::min(16, h - cy));
                cairo_set_source_rgb(cr, dark ? 0.55 : 0.72, dark ? 0.55 : 0.72, dark ? 0.58 : 0.75);
                cairo_fill(cr);
            }
        // The half-size scale must end before the label is drawn, or the text and the following
        // sheets would be scaled and moved too.
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, sheets[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 20);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, ox, oy - 8);
        cairo_show_text(cr, ("ImageBitmap" + std::to_string(i)).c_str());
    }
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(out, toVector, &png);
    cairo_surface_destroy(out);
    return png;
}

}  // namespace

// The output directory must already exist, as nothing here creates it.
std::vector<std::string> AtlasWriter::write(const Catalogue& c, const AtlasLayout& layout, const std::string& outDir) {
    std::vector<std::string> errors;
    std::vector<cairo_surface_t*> sheets;
    for (const AtlasSpec& a : c.atlases) sheets.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a.width, a.height));

    for (const Picture& p : c.pictures) {
        const Region& r = layout.regions[p.index];
        // A separate surface cuts off whatever a recipe paints outside the picture's size, before
        // it can reach a neighbour on the sheet.
        cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_t* cr = cairo_create(pic);
        // A failed picture is noted and the loop goes on, so that one run reports all of them and
        // the surfaces are still released.
        if (!Recipes::draw(cr, p)) errors.push_back("picture " + std::to_string(p.index) + ": cannot draw recipe '" + p.recipe + "'");
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            errors.push_back("picture " + std::to_string(p.index) + ": " + cairo_status_to_string(cairo_status(cr)));
        cairo_destroy(cr);
        cairo_t* sc = cairo_create(sheets[r.atlas]);
        cairo_rectangle(sc, r.x, r.y, r.width, r.height);
        // The SOURCE operator also writes transparency outside the picture, so without this clip
        // each paste would erase the rest of the sheet.
        cairo_clip(sc);
        cairo_set_operator(sc, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(sc, pic, r.x, r.y);
        cairo_paint(sc);
        cairo_destroy(sc);
        cairo_surface_destroy(pic);
        const AtlasSpec& a = c.atlases[r.atlas];
        // A whole-sheet picture has no gap to bleed into.
        if (!(r.width == a.width && r.height == a.height)) bleed(sheets[r.atlas], r);
    }

    std::vector<std::vector<unsigned char>> pngs(sheets.size()), packs(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        cairo_surface_write_to_png_stream(sheets[i], toVector, &pngs[i]);
        packs[i] = packed(sheets[i]);
        if (packs[i].empty()) errors.push_back("cannot pack atlas " + std::to_string(i));
    }
    // The contact sheet reads the surfaces, so it has to be made before they are destroyed.
    std::vector<unsigned char> contact = contactSheet(sheets);
    for (cairo_surface_t* s : sheets) cairo_surface_destroy(s);
    if (!errors.empty()) return errors;

    // A failed write does not stop the remaining files; the caller gets one message for each.
    for (size_t i = 0; i < pngs.size(); ++i)
        if (!save(outDir + "/ImageBitmap" + std::to_string(i) + ".png", pngs[i]))
            errors.push_back("cannot write atlas " + std::to_string(i) + " into " + outDir);
    if (!save(outDir + "/contact_sheet.png", contact)) errors.push_back("cannot write the contact sheet");
    std::string cpp = source(layout, c.atlases, packs);
    if (!save(outDir + "/ArtData.cpp", std::vector<unsigned char>(cpp.begin(), cpp.end())))
        errors.push_back("cannot write ArtData.cpp");
    return errors;
}

}  // namespace tools::art
