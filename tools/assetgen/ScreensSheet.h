#pragma once
// One sheet of screenshots for a reviewer: each picture at half size, named under it.
#include <string>
#include <vector>

namespace assetgen {

// Reads the PNGs, writes the sheet to `out`; false (and a line on stderr) when a picture
// cannot be read or the sheet cannot be written.
bool writeScreensSheet(const std::string& out, const std::vector<std::string>& pictures);

}  // namespace assetgen
