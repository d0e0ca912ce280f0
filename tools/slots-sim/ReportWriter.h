#pragma once

#include <string>
#include <vector>

#include "tools/slots-sim/ThemeReport.h"

namespace server {

// Writes slots-sim's figures as a text table for people or as JSON for scripts.
class ReportWriter {
public:
    static std::string table(const std::vector<ThemeReport>& reports);
    static std::string json(const std::vector<ThemeReport>& reports);
};

}  // namespace server
