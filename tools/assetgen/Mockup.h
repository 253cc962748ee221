#pragma once
// Whole screens put together from the generated pictures, for reviewing the art.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assetgen/Canvas.h"

namespace assetgen {

std::vector<std::pair<std::string, art::Surface>> mockups(const std::map<std::string, const art::Surface*>& pics);

}  // namespace assetgen
