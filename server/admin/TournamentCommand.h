#pragma once

#include <string>

#include "server/admin/AdminCommand.h"

namespace server {

// `tournament start --theme G [--minutes M] [--seed COINS]` runs a round of a theme now, in
// place of the schedule (refused while a round runs); `tournament end --theme G` ends the
// running round now and pays its places.
class TournamentCommand final : public AdminCommand {
public:
    static constexpr int kDefaultMinutes = 50;

    CLI::App* define(CLI::App& admin) override;
    int run(AdminContext& context) override;

private:
    int start(AdminContext& context) const;
    int end(AdminContext& context) const;

    CLI::App* start_ = nullptr;
    CLI::App* end_ = nullptr;
    int theme_ = 0;
    int minutes_ = kDefaultMinutes;
    std::string seed_;
};

}  // namespace server
