#pragma once

#include <cstdint>
#include <string>

#include "server/admin/AdminCommand.h"

namespace server {

// `create-code --coins C [--uses N] [--expires-in-days D | --expires-at T] [--code X [--force] |
// --count K]`: stores gift codes and prints them, one per line.
class CreateCodeCommand final : public AdminCommand {
public:
    static constexpr int kMostCodesAtOnce = 10'000;
    // Chosen codes shorter than this can be found by trying; they need --force.
    static constexpr std::size_t kShortestUnforcedCode = 10;

    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    std::string coins_;
    int uses_ = 1;
    int expiresInDays_ = 0;
    std::int64_t expiresAt_ = 0;
    std::string code_;
    bool force_ = false;
    int count_ = 1;
};

}  // namespace server
