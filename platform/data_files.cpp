#include "platform/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "platform/files.h"

namespace zor::platform {
namespace {

struct Registry {
  std::vector<std::vector<std::string>> groups;
  std::vector<std::string> files;
  std::optional<std::vector<std::string>> directories;
};

// Built on first use, so registering from another file's static initialiser also works.
Registry& R() {
  static Registry r;
  return r;
}

// Upper case ASCII, so that "extint.f" and "EXTINT.F" meet the same group.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The name of the member that decides where the file is read from, or ""
// when the file is no read-only data.
std::string DecidingMember(std::string_view cp437Name) {
  const std::string upper = Upper(cp437Name);
  // A singly registered file decides for itself, even if its extension also belongs to a group.
  for (const std::string& f : R().files)
    if (upper == f) return std::string(cp437Name);
  const std::size_t dot = upper.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string extension = upper.substr(dot);
  for (const auto& group : R().groups)
    if (std::find(group.begin(), group.end(), extension) != group.end())
      return std::string(cp437Name.substr(0, dot)) + group.front();
  return {};
}

}  // namespace

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  // readlink adds no NUL and returns the length, which trims the buffer here.
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void AddReadOnlyGroup(std::initializer_list<std::string_view> extensions) {
  std::vector<std::string> group;
  for (std::string_view e : extensions) group.push_back(Upper(e));
  auto& groups = R().groups;
  // DecidingMember calls front() on each group, so an empty one must never get in.
  if (!group.empty() && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(std::move(group));
}

void AddReadOnlyFile(std::string_view cp437Name) {
  auto& files = R().files;
  if (std::find(files.begin(), files.end(), Upper(cp437Name)) == files.end()) files.push_back(Upper(cp437Name));
}

void ClearReadOnlyData() {
  // The directories set for tests stay in force.
  R().groups.clear();
  R().files.clear();
}

std::vector<std::string> DataDirectories() {
  if (R().directories) return *R().directories;
  const std::string own = ProgramDirectory();
  if (own.empty()) return {};
  return {own, own + "../share/" + std::string(kShareSubdirectory) + "/"};
}

void SetDataDirectoriesForTesting(std::vector<std::string> directories) {
  if (directories.empty()) R().directories.reset();
  else R().directories = std::move(directories);
}

std::string ReadPath(std::string_view cp437Name) {
  const std::string here = HostPath(cp437Name);
  if (here.empty()) return here;
  const std::string member = DecidingMember(cp437Name);
  if (member.empty() || IsFile(HostPath(member))) return here;
  for (const std::string& dir : DataDirectories())
    if (IsFile(dir + HostPath(member))) return dir + here;
  // Found nowhere: the caller's open then fails on the plain name.
  return here;
}

}  // namespace zor::platform
