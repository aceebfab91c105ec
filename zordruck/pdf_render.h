// The PDF of a document: A4, DejaVu Sans Mono through cairo and pango, the
// document's own page breaks, bold and double-width spans, the picture above
// the first page's lines drawn without smoothing. The metadata carry only the
// product's title, never a name from the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analyse/printer/print_document.h"

namespace zor::zordruck {

// Receives the PDF piece by piece; false stops the rendering (a full disk).
using PdfSink = std::function<bool(std::string_view bytes)>;

// True when the whole PDF went to the sink; false with an English reason.
bool RenderPdf(const printer::PrintDocument& document, const PdfSink& sink, std::string& error);

// Gives back what the font libraries keep for the whole process (their
// caches), once nothing is rendered any more: at the end of the program.
void ReleaseFontCaches();

}  // namespace zor::zordruck
