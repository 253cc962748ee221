/*
 * Arranges PNG files in a grid four across, each scaled into its cell with its file stem below,
 * and saves the grid as one PNG. A picture that cannot be loaded leaves its cell blank but named,
 * and the rest are still drawn before false is returned.
 */
#include "assetgen/ScreensSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "assetgen/Canvas.h"

namespace assetgen {

bool writeScreensSheet(const std::string& out, const std::vector<std::string>& pictures) {
    const int cols = 4, cellW = 384, cellH = 512, label = 30, gap = 12;
    // Rounds up, so 9 pictures take 3 rows; an empty list still gets one.
    const int rows = std::max<int>(1, int((pictures.size() + cols - 1) / cols));
    art::Surface sheet(cols * (cellW + gap) + gap, rows * (cellH + label + gap) + gap);
    art::Ctx cr(sheet);
    cairo_set_source_rgb(cr, 0.14, 0.15, 0.19);
    cairo_paint(cr);
    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Picture 5 goes to column 1, row 1: x = 12 + 396 = 408, y = 12 + 554 = 566.
        const double x = gap + double(i % cols) * (cellW + gap), y = gap + double(i / cols) * (cellH + label + gap);
        // On failure Cairo returns an error surface rather than null, so the status is tested and
        // both paths share the destroy call.
        cairo_surface_t* pic = cairo_image_surface_create_from_png(pictures[i].c_str());
        if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", pictures[i].c_str());
            ok = false;
        } else {
            const int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
            // The smaller ratio keeps the whole picture inside the cell; 768 x 1024 gives 0.5.
            const double s = std::min(double(cellW) / w, double(cellH) / h);
            cairo_save(cr);
            cairo_translate(cr, x + (cellW - w * s) / 2, y + (cellH - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(pic);
        art::TextStyle st;
        st.font = art::latin(16, true);
        drawTextFit(cr, st, std::filesystem::path(pictures[i]).stem().string(), x + cellW / 2.0, y + cellH + label / 2.0,
                    cellW);
    }
    cairo_surface_flush(sheet.get());
    if (cairo_surface_write_to_png(sheet.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", out.c_str());
        return false;
    }
    return ok;
}

}  // namespace assetgen
