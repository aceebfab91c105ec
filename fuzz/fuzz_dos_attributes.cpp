// The value of the user.DOSATTRIB extended attribute, which Samba or any
// other program may have written: any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const int attributes = zor::platform::DosAttributesOf(value);
  if (attributes < -1) std::abort();
  // Only a value in Samba's form gives attributes.
  if (attributes >= 0 && value.substr(0, 2) != "0x") std::abort();
  return 0;
}
