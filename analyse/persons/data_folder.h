// Whether the current folder can hold the register: where it takes no new
// file and PROBAND.DAT or RESULTS.DAT is missing or not writable, no person
// and no run could be stored, and the user learns it before filling in the
// new-person form rather than after it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zor::persons {

// The three lines (CP437) of the message: the folder, the reason, and that
// nothing can be stored.
using FolderMessage = std::array<std::string, 3>;

// The message for this folder, or nothing when persons and runs can be
// stored. folder is the folder's name as the system gives it (UTF-8),
// newFileError the errno value of platform::NewFileError().
std::optional<FolderMessage> DataFolderMessage(std::string_view folder, int newFileError);

// Looks at the current folder now; when it cannot hold the register, shows
// the message in a message box and returns false.
bool CheckDataFolder();

}  // namespace zor::persons
