#include "analyse/persons/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "analyse/persons/records.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/message.h"

namespace zor::persons {
namespace {

using namespace zor::literals;

// A message line holds 60 characters; "In " and the folder fill the first.
constexpr std::size_t kFolderRoom = 57;

std::string FolderForMessage(std::string_view folder) {
  if (folder.empty()) return "diesem Ordner";
  std::string name = platform::Utf8ToCp437(folder);
  // The end of a long path is the part that tells the folder.
  if (name.size() > kFolderRoom) name = "..." + name.substr(name.size() - (kFolderRoom - 3));
  return name;
}

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "kein Schreibrecht.";
    case EROFS: return std::string("schreibgeschützt."_cp);
    case ENOENT: return std::string("Ordner gelöscht."_cp);
    default: return "Systemfehler " + std::to_string(error) + ".";
  }
}

std::string CurrentFolder() {
  std::string path(PATH_MAX, '\0');
  if (::getcwd(path.data(), path.size()) == nullptr) return {};
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

}  // namespace

std::optional<FolderMessage> DataFolderMessage(std::string_view folder, int newFileError) {
  if (newFileError == 0) return std::nullopt;
  if (platform::FileIsWritable(kPersonFileName) && platform::FileIsWritable(kResultsFileName)) return std::nullopt;
  return FolderMessage{
      "In " + FolderForMessage(folder),
      "kann keine Datei angelegt werden: " + Reason(newFileError),
      std::string("Testpersonen und Testläufe können nicht gespeichert werden."_cp),
  };
}

bool CheckDataFolder() {
  const int error = platform::NewFileError();
  if (error == 0) return true;
  const std::optional<FolderMessage> message = DataFolderMessage(CurrentFolder(), error);
  if (!message) return true;
  ui::MessageOk((*message)[0], (*message)[1], (*message)[2]);
  return false;
}

}  // namespace zor::persons
