// Where the read-only data of an installation lives. The programs open their
// test files, report texts, help files and the catalog by plain name in the
// current directory, as they always did; a file that is not there is taken
// from the program's own directory (the build's run directory) or from the
// installed share directory found relative to it (<prefix>/bin/../share/
// zor-analyse), so that an installed tree may be moved. Files that belong
// together come from one place: a group is a base name with the extensions
// of one registered set (.F .A .I .W of a test, .HIX .HLP of a help file),
// and its place is the first that holds the group's first member. The files
// the programs write always stay in the current directory.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zor::platform {

inline constexpr std::string_view kShareSubdirectory = "zor-analyse";

// Extensions (with their dot, upper case) of files that belong together;
// the first names the member that decides where the group is read from.
void AddReadOnlyGroup(std::initializer_list<std::string_view> extensions);
// A single read-only file (KATALOG.DAT).
void AddReadOnlyFile(std::string_view cp437Name);

// The path to read the file from: the current directory's file, or the
// registered file's place in the program's own or the share directory;
// HostPath for everything else. "" for a name HostPath refuses.
std::string ReadPath(std::string_view cp437Name);

// The directory of the running program, ending in '/'; "" when unknown.
std::string ProgramDirectory();

// The directories searched after the current one, in order (the program's
// directory and the share directory, each ending in '/').
std::vector<std::string> DataDirectories();
// Tests set them (an empty list restores the default).
void SetDataDirectoriesForTesting(std::vector<std::string> directories);
// Forgets every registered group and file.
void ClearReadOnlyData();

}  // namespace zor::platform
