#pragma once

namespace server {

class AvatarCache;
class ClientGate;
class HttpServer;

// GET /avatars/<seed>[-<initials>].png: the portraits the server draws for players without a
// picture of their own and for the development identity provider's accounts.
class AvatarRoutes {
public:
    // The cache and gate must outlive the HTTP server; an address over its request limit gets
    // 429.
    static void addTo(HttpServer& http, AvatarCache& cache, ClientGate& gate);
};

}  // namespace server
