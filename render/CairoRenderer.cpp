/*
 * Draws a scene with cairo in memory and returns the bytes of a PNG or a PDF, or measures a line
 * of text. The library is opened at run time into a table of function pointers, and the drawing
 * helpers call cairo through that table. The public functions fetch the table, wrap a new surface
 * in a Drawing that frees it, and ask for the status at set points, because cairo records an error
 * in its objects instead of reporting it from each call. Failures leave as RenderError.
 */
#include "render/CairoRenderer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <optional>

#include "figure/Figure.h"

namespace kyvadlo {

namespace {

// The cairo functions the renderer calls, looked up in the shared library:
// the headers give their types, and nothing here links against cairo, so
// that the program's start-up does not load it with the libraries it
// pulls in (pixman, fontconfig, freetype, ...).
struct CairoLibrary {
    // decltype does not evaluate its operand, so naming a function here takes its pointer type and
    // leaves nothing for the linker to resolve. A field added here needs its own lookUp in load(),
    // or it stays null.
    decltype(&cairo_image_surface_create) imageSurfaceCreate;
    decltype(&cairo_pdf_surface_create_for_stream) pdfSurfaceCreateForStream;
    decltype(&cairo_surface_write_to_png_stream) surfaceWriteToPngStream;
    decltype(&cairo_surface_finish) surfaceFinish;
    decltype(&cairo_surface_destroy) surfaceDestroy;
    decltype(&cairo_surface_status) surfaceStatus;
    decltype(&cairo_create) create;
    decltype(&cairo_destroy) destroy;
    decltype(&cairo_status) status;
    decltype(&cairo_status_to_string) statusToString;
    decltype(&cairo_set_source_rgb) setSourceRgb;
    decltype(&cairo_set_source_rgba) setSourceRgba;
    decltype(&cairo_paint) paint;
    decltype(&cairo_new_path) newPath;
    decltype(&cairo_move_to) moveTo;
    decltype(&cairo_line_to) lineTo;
    decltype(&cairo_close_path) closePath;
    decltype(&cairo_arc) arc;
    decltype(&cairo_stroke) stroke;
    decltype(&cairo_fill_preserve) fillPreserve;
    decltype(&cairo_set_line_width) setLineWidth;
    decltype(&cairo_set_dash) setDash;
    decltype(&cairo_set_line_cap) setLineCap;
    decltype(&cairo_set_line_join) setLineJoin;
    decltype(&cairo_select_font_face) selectFontFace;
    decltype(&cairo_set_font_size) setFontSize;
    decltype(&cairo_text_extents) textExtents;
    decltype(&cairo_show_text) showText;
    decltype(&cairo_save) save;
    decltype(&cairo_restore) restore;
    decltype(&cairo_translate) translate;
    decltype(&cairo_rotate) rotate;
    decltype(&cairo_font_options_create) fontOptionsCreate;
    decltype(&cairo_font_options_destroy) fontOptionsDestroy;
    decltype(&cairo_font_options_set_hint_metrics) fontOptionsSetHintMetrics;
    decltype(&cairo_font_options_set_hint_style) fontOptionsSetHintStyle;
    decltype(&cairo_set_font_options) setFontOptions;
    // Not in every cairo: the document's title, and its date left out so
    // that the same picture gives the same file.
    decltype(&cairo_pdf_surface_set_metadata) pdfSetMetadata;
};

// Stores the address of `name` in `fn`, null when the library lacks it. The cast takes its type
// from the field passed in, so the compiler cannot notice a name paired with the wrong field.
template <typename Fn>
bool lookUp(void* handle, const char* name, Fn& fn) {
    void* symbol = dlsym(handle, name);
    fn = reinterpret_cast<Fn>(symbol);
    return symbol != nullptr;
}

constexpr const char* cairoLibraryName = "libcairo.so.2";

std::optional<CairoLibrary> load() {
    // RTLD_NOW resolves the library's symbols at once, so an unresolved one fails here and not in
    // the middle of a drawing; RTLD_LOCAL keeps its names out of later symbol lookups by others.
    void* handle = dlopen(cairoLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    // Zeroed, because the && chain stops at the first missing name and leaves the fields after it
    // untouched.
    CairoLibrary c{};
    const bool complete =
        lookUp(handle, "cairo_image_surface_create", c.imageSurfaceCreate) &&
        lookUp(handle, "cairo_pdf_surface_create_for_stream", c.pdfSurfaceCreateForStream) &&
        lookUp(handle, "cairo_surface_write_to_png_stream", c.surfaceWriteToPngStream) &&
        lookUp(handle, "cairo_surface_finish", c.surfaceFinish) &&
        lookUp(handle, "cairo_surface_destroy", c.surfaceDestroy) &&
        lookUp(handle, "cairo_surface_status", c.surfaceStatus) &&
        lookUp(handle, "cairo_create", c.create) && lookUp(handle, "cairo_destroy", c.destroy) &&
        lookUp(handle, "cairo_status", c.status) &&
        lookUp(handle, "cairo_status_to_string", c.statusToString) &&
        lookUp(handle, "cairo_set_source_rgb", c.setSourceRgb) &&
        lookUp(handle, "cairo_set_source_rgba", c.setSourceRgba) &&
        lookUp(handle, "cairo_paint", c.paint) && lookUp(handle, "cairo_new_path", c.newPath) &&
        lookUp(handle, "cairo_move_to", c.moveTo) && lookUp(handle, "cairo_line_to", c.lineTo) &&
        lookUp(handle, "cairo_close_path", c.closePath) && lookUp(handle, "cairo_arc", c.arc) &&
        lookUp(handle, "cairo_stroke", c.stroke) &&
        lookUp(handle, "cairo_fill_preserve", c.fillPreserve) &&
        lookUp(handle, "cairo_set_line_width", c.setLineWidth) &&
        lookUp(handle, "cairo_set_dash", c.setDash) &&
        lookUp(handle, "cairo_set_line_cap", c.setLineCap) &&
        lookUp(handle, "cairo_set_line_join", c.setLineJoin) &&
        lookUp(handle, "cairo_select_font_face", c.selectFontFace) &&
        lookUp(handle, "cairo_set_font_size", c.setFontSize) &&
        lookUp(handle, "cairo_text_extents", c.textExtents) &&
        lookUp(handle, "cairo_show_text", c.showText) && lookUp(handle, "cairo_save", c.save) &&
        lookUp(handle, "cairo_restore", c.restore) &&
        lookUp(handle, "cairo_translate", c.translate) &&
        lookUp(handle, "cairo_rotate", c.rotate) &&
        lookUp(handle, "cairo_font_options_create", c.fontOptionsCreate) &&
        lookUp(handle, "cairo_font_options_destroy", c.fontOptionsDestroy) &&
        lookUp(handle, "cairo_font_options_set_hint_metrics", c.fontOptionsSetHintMetrics) &&
        lookUp(handle, "cairo_font_options_set_hint_style", c.fontOptionsSetHintStyle) &&
        lookUp(handle, "cairo_set_font_options", c.setFontOptions);
    // One missing function counts as no library at all, so callers never get a table with a
    // required pointer null.
    if (!complete) {
        dlclose(handle);
        return std::nullopt;
    }
    // The result is ignored: a null pointer is the mark renderPdf tests before it sets metadata.
    lookUp(handle, "cairo_pdf_surface_set_metadata", c.pdfSetMetadata);
    // The handle stays open, as the pointers are good only while the library is loaded.
    return c;
}

// Loaded at most once and kept for the rest of the process: the font
// system it brings up keeps its caches.
const CairoLibrary& cairoLibrary() {
    // A failed load is remembered as well: the static then holds an empty optional, and later
    // calls throw without trying again.
    static const std::optional<CairoLibrary> library = load();
    if (!library) {
        throw RenderError(std::string("cannot draw the picture: ") + cairoLibraryName +
                          " could not be loaded (the Debian package libcairo2)");
    }
    return *library;
}

// Cairo takes channels from 0 to 1, so 51 becomes 51 / 255 = 0.2.
void setColour(const CairoLibrary& c, cairo_t* cr, Rgb8 colour, double alpha = 1.0) {
    c.setSourceRgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, alpha);
}

// Leaves the outline as the context's current path for the caller to fill or stroke. The first
// point moves the pen and the others draw lines to it; no points give an empty path.
void trace(const CairoLibrary& c, cairo_t* cr, const ScenePath& path) {
    c.newPath(cr);
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        const ScenePoint& p = path.points[i];
        (i == 0 ? c.moveTo : c.lineTo)(cr, p.x, p.y);
    }
    if (path.closed) {
        c.closePath(cr);
    }
}

// Strokes the current path and uses it up. Width, dashes, caps and joins are state that the
// context keeps between shapes, so each is set every time; an empty dash list passes a count of 0,
// which turns off the dashes of an earlier shape.
void strokeWith(const CairoLibrary& c, cairo_t* cr, Rgb8 colour, double width,
                const std::vector<double>& dashes, bool round) {
    setColour(c, cr, colour);
    c.setLineWidth(cr, width);
    c.setDash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
    c.setLineCap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    c.setLineJoin(cr, CAIRO_LINE_JOIN_ROUND);
    c.stroke(cr);
}

void drawPath(const CairoLibrary& c, cairo_t* cr, const ScenePath& path) {
    trace(c, cr, path);
    // The fill goes first so that the line lies over it at full width, and fillPreserve keeps the
    // path for that stroke.
    if (path.fill) {
        setColour(c, cr, *path.fill, path.fillOpacity);
        c.fillPreserve(cr);
    }
    if (path.stroke) {
        strokeWith(c, cr, *path.stroke, path.width, path.dashes, path.roundCaps);
    }
    // A path that was filled but not stroked is still current here.
    c.newPath(cr);
}

void drawCircle(const CairoLibrary& c, cairo_t* cr, const SceneCircle& circle) {
    // Needed before the arc: cairo would join an existing current point to the arc's start with a
    // straight line.
    c.newPath(cr);
    c.arc(cr, circle.centre.x, circle.centre.y, circle.radius, 0.0, 2 * M_PI);
    c.closePath(cr);
    if (circle.fill) {
        setColour(c, cr, *circle.fill);
        c.fillPreserve(cr);
    }
    if (circle.stroke) {
        strokeWith(c, cr, *circle.stroke, circle.width, {}, false);
    }
    c.newPath(cr);
}

void drawText(const CairoLibrary& c, cairo_t* cr, const std::string& family,
              const SceneText& text) {
    c.selectFontFace(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                     text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    c.setFontSize(cr, text.size);
    // Measured after the face and size are set, as the extents depend on both.
    cairo_text_extents_t extents{};
    c.textExtents(cr, text.text.c_str(), &extents);
    // How far the text's start moves back along its baseline from the anchor point. An advance of
    // 40 gives 0 for start, 20 for middle and 40 for end. The advance, unlike the ink's width,
    // includes blanks at the ends.
    const double shift = text.anchor == TextAnchor::start    ? 0.0
                         : text.anchor == TextAnchor::middle ? extents.x_advance / 2
                                                             : extents.x_advance;
    // Saved and restored so that the translation and rotation do not reach the next shape.
    // Translating first puts the origin at the anchor point, so the rotation turns about it and
    // the shift follows the baseline of vertical text too.
    c.save(cr);
    c.translate(cr, text.at.x, text.at.y);
    if (text.vertical) {
        // Cairo's y axis points down and positive angles turn clockwise on the page, so this
        // quarter turn makes the text read upwards.
        c.rotate(cr, -M_PI / 2);
    }
    setColour(c, cr, text.colour);
    c.newPath(cr);
    c.moveTo(cr, -shift, 0.0);
    c.showText(cr, text.text.c_str());
    c.restore(cr);
}

void drawScene(const CairoLibrary& c, cairo_t* cr, const Scene& scene) {
    // The glyphs' advances as the font has them, not rounded to whole
    // pixels: the text then takes the room the layout gave it, at any size,
    // and a PNG sets it as the PDF does.
    cairo_font_options_t* options = c.fontOptionsCreate();
    c.fontOptionsSetHintMetrics(options, CAIRO_HINT_METRICS_OFF);
    c.fontOptionsSetHintStyle(options, CAIRO_HINT_STYLE_SLIGHT);
    c.setFontOptions(cr, options);
    // The context holds its own copy of the options by now.
    c.fontOptionsDestroy(options);
    // The whole surface is painted first, since a new image surface is all zeros, which is black
    // in RGB24.
    c.setSourceRgb(cr, 1.0, 1.0, 1.0);
    c.paint(cr);
    // Painted in the scene's order: a later shape covers an earlier one.
    for (const SceneShape& shape : scene.shapes) {
        if (const auto* path = std::get_if<ScenePath>(&shape)) {
            drawPath(c, cr, *path);
        } else if (const auto* circle = std::get_if<SceneCircle>(&shape)) {
            drawCircle(c, cr, *circle);
        } else if (const auto* text = std::get_if<SceneText>(&shape)) {
            drawText(c, cr, scene.fontFamily, *text);
        }
    }
}

// Cairo's write callback, called with one piece of output after another; `closure` is the
// std::string that gathers them. The bytes may contain zeros, so the length is passed along.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A surface and its context, destroyed together on every way out.
struct Drawing {
    const CairoLibrary& c;
    cairo_surface_t* surface;
    cairo_t* cr = nullptr;

    // Cairo returns an object in an error state when creation fails, so nothing is tested here;
    // callers run checkAll before they draw.
    Drawing(const CairoLibrary& library, cairo_surface_t* s) : c(library), surface(s) {
        cr = c.create(surface);
    }
    // The context is released before the surface it draws on.
    ~Drawing() {
        c.destroy(cr);
        c.surfaceDestroy(surface);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    void check(cairo_status_t status) const {
        if (status != CAIRO_STATUS_SUCCESS) {
            throw RenderError(std::string("cannot draw the picture: ") + c.statusToString(status));
        }
    }
    void checkAll() const {
        check(c.surfaceStatus(surface));
        check(c.status(cr));
    }
};

}  // namespace

std::string renderPng(const Scene& scene) {
    const CairoLibrary& c = cairoLibrary();
    // One scene unit is one pixel. A width of 300.2 gives 301, so the last part of a pixel is not
    // cut off.
    const int width = static_cast<int>(std::ceil(scene.width));
    const int height = static_cast<int>(std::ceil(scene.height));
    Drawing drawing(c, c.imageSurfaceCreate(CAIRO_FORMAT_RGB24, width, height));
    drawing.checkAll();
    drawScene(c, drawing.cr, scene);
    // Errors met while drawing stay in the context or surface until asked for, so they are caught
    // here before a file is made of the picture.
    drawing.checkAll();
    std::string bytes;
    drawing.check(c.surfaceWriteToPngStream(drawing.surface, appendTo, &bytes));
    return bytes;
}

double measuredTextWidth(const std::string& family, const std::string& utf8, bool bold) {
    const CairoLibrary& c = cairoLibrary();
    // Measuring needs a context but draws nothing, so one pixel is enough.
    Drawing drawing(c, c.imageSurfaceCreate(CAIRO_FORMAT_RGB24, 1, 1));
    drawing.checkAll();
    c.selectFontFace(drawing.cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                     bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Large, so that the advances are not rounded to whole pixels.
    c.setFontSize(drawing.cr, 1000.0);
    cairo_text_extents_t extents{};
    c.textExtents(drawing.cr, utf8.c_str(), &extents);
    // Scaled back to size 1: an advance of 556 at size 1000 gives 0.556.
    return extents.x_advance / 1000.0;
}

std::string renderPdf(const Scene& scene) {
    const CairoLibrary& c = cairoLibrary();
    // Declared before the Drawing so that it is destroyed after it: releasing a PDF surface that
    // is not yet finished, as when a check throws, still writes to this string.
    std::string bytes;
    Drawing drawing(c, c.pdfSurfaceCreateForStream(appendTo, &bytes, scene.width, scene.height));
    drawing.checkAll();
    if (c.pdfSetMetadata != nullptr) {
        c.pdfSetMetadata(drawing.surface, CAIRO_PDF_METADATA_TITLE, scene.title.c_str());
        c.pdfSetMetadata(drawing.surface, CAIRO_PDF_METADATA_CREATOR, "kyvadlo");
    }
    drawScene(c, drawing.cr, scene);
    drawing.checkAll();
    // Finishing writes the rest of the document through appendTo, so the bytes are complete only
    // after it. It can fail too, hence one more look at the surface's status.
    c.surfaceFinish(drawing.surface);
    drawing.check(c.surfaceStatus(drawing.surface));
    return bytes;
}

}  // namespace kyvadlo
