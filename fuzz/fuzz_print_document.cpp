// The document stream the print helper reads: any bytes are refused or read
// as a document that encodes back to a stream reading as the same document,
// and whose text can be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analyse/printer/print_document.h"

using namespace zor::printer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  PrintDocument document;
  std::string error;
  if (!DecodeDocument(stream, document, error)) {
    if (error.empty() || document != PrintDocument{}) std::abort();
    return 0;
  }
  PrintDocument again;
  if (!DecodeDocument(EncodeDocument(document), again, error) || again != document) std::abort();
  (void)DocumentAsText(document);
  return 0;
}
