#pragma once
// The two halves of kirinuma-assets. Each writes its files below out_dir
// (the game's working directory) and returns 0, or 1 after saying on
// standard error what failed.

#include <string>

namespace kirinuma::assets {

int WritePictures(const std::string& out_dir, const std::string& contact_sheet_path);
int WriteSounds(const std::string& out_dir);

}  // namespace kirinuma::assets
