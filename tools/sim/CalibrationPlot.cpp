// The calibration plot of palmora-sim --calibrate: predicted probability against how often
// the setting was the true one, one panel per estimate, one line per checkpoint.
#include <cairo.h>

#include <cstdio>

#include "SettingCommands.h"

namespace sim {

namespace {

// Pixel sizes. The plotting square has equal sides, so a perfect estimate lies on a 45 degree
// diagonal; the margin left of each panel holds its axis labels and kTop holds its title.
constexpr int kPanel = 460, kMargin = 60, kTop = 50;
// Smaller groups are noise on the plot (the tables still show them).
constexpr int64_t kMinPairs = 50;
// Reused by index modulo 4, so a fifth checkpoint would get the first colour again.
constexpr double kColours[][3] = {{0.85, 0.2, 0.55}, {0.95, 0.6, 0.1}, {0.2, 0.6, 0.3}, {0.15, 0.4, 0.85}};

// Draws s with its baseline at y. alignX is the share of the text's advance that lies left of x: 0
// starts at x, 0.5 centres on it, 1 ends there. The size has to be set before measuring, because
// the extents depend on it.
void text(cairo_t* cr, double x, double y, const char* s, double size, double alignX = 0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s, &ext);
    cairo_move_to(cr, x - alignX * ext.x_advance, y);
    cairo_show_text(cr, s);
}

}  // namespace

// Needs one title for each panel, since titles[p] is read unchecked; lineLabels may be shorter.
// Returns false if the PNG cannot be written.
bool drawCalibrationPlot(const std::string& path, const std::vector<std::string>& titles,
                         const std::vector<std::string>& lineLabels,
                         const std::vector<std::vector<CalibrationScore>>& panels) {
    // Two panels give 2 * (460 + 60) + 60 = 1100 pixels, with a margin after the last one too.
    const int width = static_cast<int>(panels.size()) * (kPanel + kMargin) + kMargin;
    const int height = kTop + kPanel + 90;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    for (size_t p = 0; p < panels.size(); ++p) {
        // Bottom left corner of the panel: panel 1 starts at x = 580, and y0 is 510 for every
        // panel.
        const double x0 = kMargin + static_cast<double>(p) * (kPanel + kMargin), y0 = kTop + kPanel;
        auto X = [&](double v) { return x0 + v * kPanel; };
        // Cairo's y grows downwards, so probability 0 maps to 510 and 1 to 50.
        auto Y = [&](double v) { return y0 - v * kPanel; };
        // Grid, axes and the diagonal of a perfect estimate.
        cairo_set_line_width(cr, 1);
        for (int i = 0; i <= 10; ++i) {
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
            cairo_move_to(cr, X(i / 10.0), Y(0));
            cairo_line_to(cr, X(i / 10.0), Y(1));
            cairo_move_to(cr, X(0), Y(i / 10.0));
            cairo_line_to(cr, X(1), Y(i / 10.0));
            cairo_stroke(cr);
            char label[16];
            std::snprintf(label, sizeof label, "%.1f", i / 10.0);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            // Grid lines come every 0.1, but only every second one is labelled, 0.0, 0.2 and so on
            // to 1.0.
            if (i % 2 == 0) {
                text(cr, X(i / 10.0), Y(0) + 16, label, 11, 0.5);
                text(cr, X(0) - 6, Y(i / 10.0) + 4, label, 11, 1);
            }
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_rectangle(cr, X(0), Y(1), kPanel, kPanel);
        cairo_stroke(cr);
        const double dash[] = {4, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, X(0), Y(0));
        cairo_line_to(cr, X(1), Y(1));
        cairo_stroke(cr);
        // The dash pattern stays in the context until it is cleared, and the checkpoint lines must
        // be solid.
        cairo_set_dash(cr, nullptr, 0, 0);
        text(cr, X(0.5), kTop - 16, titles[p].c_str(), 16, 0.5);
        text(cr, X(0.5), Y(0) + 36, "predicted probability of a setting", 13, 0.5);
        if (p == 0) {
            // Save and restore keep the quarter turn to this one label; without them everything
            // drawn later would be turned as well.
            cairo_save(cr);
            cairo_translate(cr, X(0) - 38, Y(0.5));
            cairo_rotate(cr, -1.5707963);
            text(cr, 0, 0, "observed: share that was the true setting", 13, 0.5);
            cairo_restore(cr);
        }
        // One line per checkpoint, with two standard errors either side.
        for (size_t k = 0; k < panels[p].size(); ++k) {
            const double* c = kColours[k % 4];
            cairo_set_source_rgb(cr, c[0], c[1], c[2]);
            cairo_set_line_width(cr, 2);
            bool started = false;
            for (const CalibrationScore::Group& g : panels[p][k].groups) {
                // A skipped group leaves no gap: the line runs straight on to the next group that
                // is large enough.
                if (g.n < kMinPairs) continue;
                if (started) cairo_line_to(cr, X(g.predicted()), Y(g.observed()));
                else cairo_move_to(cr, X(g.predicted()), Y(g.observed()));
                started = true;
            }
            cairo_stroke(cr);
            // A second pass, because filling and stroking a dot or bar clears the current path and
            // would break up the line.
            for (const CalibrationScore::Group& g : panels[p][k].groups) {
                if (g.n < kMinPairs) continue;
                cairo_arc(cr, X(g.predicted()), Y(g.observed()), 3.5, 0, 6.2832);
                cairo_fill(cr);
                cairo_set_line_width(cr, 1.2);
                // The bar is centred on the diagonal, not on the dot. With predicted 0.35 and
                // error 0.02 it spans 0.31 to 0.39, so a dot outside it is more than two standard
                // errors from a perfect estimate.
                cairo_move_to(cr, X(g.predicted()), Y(g.predicted() - 2 * g.error()));
                cairo_line_to(cr, X(g.predicted()), Y(g.predicted() + 2 * g.error()));
                cairo_stroke(cr);
            }
            const char* label = k < lineLabels.size() ? lineLabels[k].c_str() : "";
            // Legend rows are 18 pixels apart, starting at y = 70 in the top left of the panel.
            const double ly = Y(1) + 20 + 18.0 * static_cast<double>(k);
            cairo_rectangle(cr, X(0) + 12, ly - 9, 14, 10);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            text(cr, X(0) + 32, ly, label, 12);
        }
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        text(cr, X(1) - 8, Y(0) - 10, "bars: predicted ± 2 standard errors", 11, 1);
    }
    cairo_destroy(cr);
    // The surface must outlive this write. A surface that could not be created also shows up here,
    // as a failed write.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace sim
