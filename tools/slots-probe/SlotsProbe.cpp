#include "tools/slots-probe/SlotsProbe.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "tools/slots-probe/BurstProbe.h"
#include "tools/slots-probe/FloodProbe.h"
#include "tools/slots-probe/HoldProbe.h"

namespace tools {

int SlotsProbe::run(int argc, char** argv) {
    CLI::App app{"slots-probe: hostile clients against a game server on 127.0.0.1"};
    app.require_subcommand(1);
    int port = 8480;
    app.add_option("--port", port, "The server's port on 127.0.0.1")->capture_default_str();

    HoldProbe::Settings hold;
    std::string holdKind = "silent";
    CLI::App* holdCommand = app.add_subcommand("hold", "Hold slow or silent connections open");
    holdCommand->add_option("--kind", holdKind, "silent or slow")
        ->check(CLI::IsMember({"silent", "slow"}))
        ->capture_default_str();
    holdCommand->add_option("--connections", hold.connections)->capture_default_str();
    holdCommand->add_option("--sources", hold.sources, "Source addresses 127.0.x.y")
        ->check(CLI::Range(1, 60000))
        ->capture_default_str();
    holdCommand->add_option("--seconds", hold.seconds)->capture_default_str();
    holdCommand
        ->add_option("--byte-interval", hold.byteIntervalSeconds,
                     "Seconds between two bytes of a slow connection")
        ->capture_default_str();

    FloodProbe::Settings flood;
    const std::map<std::string, FloodProbe::Kind> floodKinds{
        {"gzip", FloodProbe::Kind::Gzip},
        {"chunked", FloodProbe::Kind::Chunked},
        {"headers", FloodProbe::Kind::Headers}};
    CLI::App* floodCommand =
        app.add_subcommand("flood", "Memory floods while the server's VmRSS is sampled");
    floodCommand->add_option("--kind", flood.kind, "gzip, chunked or headers")
        ->transform(CLI::CheckedTransformer(floodKinds))
        ->required();
    floodCommand->add_option("--pid", flood.pid, "The server's process ID")->required();
    floodCommand->add_option("--connections", flood.connections)->capture_default_str();

    BurstProbe::Settings burst;
    CLI::App* burstCommand = app.add_subcommand("burst", "Simultaneous connects");
    burstCommand->add_option("--connections", burst.connections)->capture_default_str();
    burstCommand->add_option("--sources", burst.sources, "Source addresses 127.0.x.y")
        ->check(CLI::Range(1, 60000))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    if (holdCommand->parsed()) {
        hold.port = port;
        hold.slow = holdKind == "slow";
        HoldProbe::run(hold, std::cout);
    } else if (floodCommand->parsed()) {
        flood.port = port;
        FloodProbe::run(flood, std::cout);
    } else {
        burst.port = port;
        BurstProbe::run(burst, std::cout);
    }
    return 0;
}

}  // namespace tools
