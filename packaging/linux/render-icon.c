/* Renders the game's icon art into one hicolor size: the square art scaled with a
 * proper downsampling filter and given the rounded corners the help pages show it with.
 * usage: render-icon SOURCE.png SIZE OUT.png */
#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>

static void roundedRect(cairo_t* cr, double size, double radius) {
    const double k = radius * 0.44777155; /* the help pages' corner constant */
    cairo_new_path(cr);
    cairo_move_to(cr, radius, 0);
    cairo_line_to(cr, size - radius, 0);
    cairo_curve_to(cr, size - k, 0, size, k, size, radius);
    cairo_line_to(cr, size, size - radius);
    cairo_curve_to(cr, size, size - k, size - k, size, size - radius, size);
    cairo_line_to(cr, radius, size);
    cairo_curve_to(cr, k, size, 0, size - k, 0, size - radius);
    cairo_line_to(cr, 0, radius);
    cairo_curve_to(cr, 0, k, k, 0, radius, 0);
    cairo_close_path(cr);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: render-icon SOURCE.png SIZE OUT.png\n");
        return 2;
    }
    const int size = atoi(argv[2]);
    cairo_surface_t* src = cairo_image_surface_create_from_png(argv[1]);
    if (size < 8 || size > 4096 || cairo_surface_status(src) != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "render-icon: cannot read '%s' or bad size '%s'\n", argv[1], argv[2]);
        return 1;
    }
    const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(out);
    roundedRect(cr, size, size * 56.25 / 256.0);
    cairo_clip(cr);
    cairo_scale(cr, (double)size / sw, (double)size / sh);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(out, argv[3]);
    cairo_surface_destroy(out);
    cairo_surface_destroy(src);
    if (st != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "render-icon: cannot write '%s'\n", argv[3]);
        return 1;
    }
    return 0;
}
