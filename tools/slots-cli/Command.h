#pragma once

#include <CLI/CLI.hpp>
#include <ostream>

namespace tools {

// One subcommand of slots-cli: it declares its arguments on construction and runs when the
// command line selected it. New commands derive from it and register in SlotsCli.
class Command {
public:
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool isSelected() const { return subcommand_->parsed(); }

    // Returns the process exit code; results go to out, complaints to err.
    virtual int run(std::ostream& out, std::ostream& err) const = 0;

protected:
    explicit Command(CLI::App* subcommand) : subcommand_(subcommand) {}

    CLI::App* subcommand_;
};

}  // namespace tools
