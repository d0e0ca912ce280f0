#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/SheetWriter.h"

namespace contentgen {

// A review picture of a sheet: every frame on a checkerboard with its name under it.
class ContactSheet {
public:
    static bool write(const std::string& title, const std::vector<SheetFrame>& frames,
                      const std::string& path, std::string& error);
};

}  // namespace contentgen
