// A shared library opened by its soname when it is first needed, so that the
// programs start without loading what only one feature uses (sound, sixel
// images, PNG files). A library or function that is missing gives nullptr;
// the feature then says so or does without.
#pragma once

#include <mutex>
#include <string>

namespace zor::platform {

class SharedLibrary {
 public:
  // soname as the dynamic linker knows it, e.g. "libasound.so.2".
  explicit SharedLibrary(std::string soname);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library on the first call; later calls give the same answer.
  // Safe to call from several threads.
  bool Open();

  // The address of a symbol of the library, or nullptr when the library or
  // the symbol is missing (Failure() then says which).
  void* Symbol(const char* name);

  // Looks up a function into a pointer of its own type, usually declared as
  // decltype(&name). False (and nullptr) when it is missing.
  template <typename Function>
  bool Bind(Function*& target, const char* name) {
    target = reinterpret_cast<Function*>(Symbol(name));
    return target != nullptr;
  }

  const std::string& soname() const { return soname_; }

  // Why the last Open or Symbol failed, in the dynamic linker's words; empty
  // when nothing failed.
  std::string Failure() const;

 private:
  std::string soname_;
  mutable std::mutex mutex_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string failure_;
};

}  // namespace zor::platform
