#include "zordruck/pdf_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

namespace zor::zordruck {

namespace {

// A4 in points, margins of 2 cm left and right, 1.5 cm top and bottom.
constexpr double kPageWidth = 595.276;
constexpr double kPageHeight = 841.890;
constexpr double kLeft = 56.693;
constexpr double kTop = 42.520;
constexpr double kBottom = kPageHeight - 42.520;
constexpr int kFontSize = 10;
constexpr double kLineHeight = 13.0;
constexpr double kPictureWidth = 400.0;
constexpr double kPictureGap = 14.0;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr const char* kDocumentTitle = "Persönlichkeitsanalyse";

struct Sink {
  const PdfSink* sink;
  bool failed = false;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  if (sink->failed || !(*sink->sink)(std::string_view(reinterpret_cast<const char*>(data), length))) {
    sink->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

struct Fonts {
  PangoFontDescription* regular = nullptr;
  PangoFontDescription* bold = nullptr;
  Fonts() {
    regular = pango_font_description_new();
    pango_font_description_set_family(regular, kFontFamily);
    // In points of the page: the PDF surface has 72 units per inch.
    pango_font_description_set_absolute_size(regular, kFontSize * PANGO_SCALE);
    bold = pango_font_description_copy(regular);
    pango_font_description_set_weight(bold, PANGO_WEIGHT_BOLD);
  }
  ~Fonts() {
    pango_font_description_free(regular);
    pango_font_description_free(bold);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
};

class Renderer {
 public:
  Renderer(cairo_t* cr) : cr_(cr), layout_(pango_cairo_create_layout(cr)) {
    pango_layout_set_font_description(layout_, fonts_.regular);
    pango_layout_set_text(layout_, "M", 1);
    int width = 0, height = 0;
    pango_layout_get_size(layout_, &width, &height);
    advance_ = static_cast<double>(width) / PANGO_SCALE;
  }
  ~Renderer() { g_object_unref(layout_); }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Document(const printer::PrintDocument& document) {
    y_ = kTop;
    if (document.picture) Picture(*document.picture);
    bool first = true;
    for (const printer::DocumentPage& page : document.pages) {
      if (!first) NewPage();
      first = false;
      for (const printer::DocumentLine& line : page) Line(line);
    }
    cairo_show_page(cr_);
  }

 private:
  void NewPage() {
    cairo_show_page(cr_);
    y_ = kTop;
  }

  void Line(const printer::DocumentLine& line) {
    if (y_ + kLineHeight > kBottom) NewPage();  // more lines than a page holds
    double x = kLeft;
    for (const printer::DocumentSpan& span : line.spans) {
      pango_layout_set_font_description(layout_, span.bold ? fonts_.bold : fonts_.regular);
      pango_layout_set_text(layout_, span.text.data(), static_cast<int>(span.text.size()));
      const double scale = span.wide ? 2.0 : 1.0;
      cairo_save(cr_);
      cairo_translate(cr_, x, y_);
      cairo_scale(cr_, scale, 1.0);
      cairo_set_source_rgb(cr_, 0, 0, 0);
      pango_cairo_show_layout(cr_, layout_);
      cairo_restore(cr_);
      x += static_cast<double>(Characters(span.text)) * advance_ * scale;
    }
    y_ += kLineHeight;
  }

  void Picture(const printer::DocumentPicture& picture) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < picture.height; ++row) {
      auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
      for (int col = 0; col < picture.width; ++col) {
        const printer::DocumentRgb& c =
            picture.palette[picture.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width) +
                                           static_cast<std::size_t>(col)]];
        out[col] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      }
    }
    cairo_surface_mark_dirty(image);
    const double sx = kPictureWidth / picture.width;
    const double sy = sx * picture.aspect;
    cairo_save(cr_);
    cairo_translate(cr_, kLeft, y_);
    cairo_scale(cr_, sx, sy);
    cairo_set_source_surface(cr_, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(image);
    y_ += picture.height * sy + kPictureGap;
  }

  cairo_t* cr_;
  Fonts fonts_;
  PangoLayout* layout_;
  double advance_ = 6.0;
  double y_ = kTop;
};

}  // namespace

bool RenderPdf(const printer::PrintDocument& document, const PdfSink& sink, std::string& error) {
  Sink target{&sink};
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteToSink, &target, kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, kDocumentTitle);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zordruck");
  cairo_t* cr = cairo_create(surface);
  {
    Renderer renderer(cr);
    renderer.Document(document);
  }
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (target.failed) {
    error = "the PDF could not be written";
    return false;
  }
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
    return false;
  }
  return true;
}

void ReleaseFontCaches() {
  pango_cairo_font_map_set_default(nullptr);
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace zor::zordruck
