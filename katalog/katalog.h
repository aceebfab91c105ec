// The catalog viewer: browses the descriptions of a family of programs, read
// from the lines of KATALOG.DAT, through a menu bar of program classes and
// program names; a chosen program's block of lines is shown in a list box.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::katalog {

inline constexpr int kMaxCatalogLines = 1000;
inline constexpr std::size_t kMaxLineLength = 78;

// The program function (no arguments are read): exit code 0, or 1 when
// KATALOG.DAT cannot be read.
int KatalogMain(int argc, char** argv);

// Lines 1..1000 of the file (index 0 unused); entries beyond the file are empty.
const std::vector<std::optional<std::string>>& CatalogLines();
int CatalogLineCount();

void ReadCatalog();
void DefineCatalogMenus();
void RunCatalog();
void ShowCatalogEntry(int code);
void ShowCatalogText(int first, int count, std::string_view title);
void ShowCatalogError(std::string_view message);
void RestoreTextScreen();

}  // namespace zor::katalog
