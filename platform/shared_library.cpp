#include "platform/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace zor::platform {
namespace {

std::string LastDlError(const char* fallback) {
  const char* text = dlerror();
  return text != nullptr ? text : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {}

// The library stays loaded: a thread of its own (a sound server's, say) may
// still run in it while the program ends.
SharedLibrary::~SharedLibrary() = default;

bool SharedLibrary::Open() {
  std::lock_guard lock(mutex_);
  if (!tried_) {
    tried_ = true;
    dlerror();
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) failure_ = LastDlError((soname_ + ": cannot be opened").c_str());
  }
  return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
  if (!Open()) return nullptr;
  std::lock_guard lock(mutex_);
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) failure_ = LastDlError((soname_ + ": " + name + " is missing").c_str());
  return address;
}

std::string SharedLibrary::Failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace zor::platform
