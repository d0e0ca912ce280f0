#pragma once

namespace server {

// Who may use the development identity provider, where anyone signs in under any name.
enum class DevIdentityAccess {
    Off,
    // Requests whose peer is this machine and that carry no forwarding header.
    LoopbackPeers,
    Everyone,
};

}  // namespace server
