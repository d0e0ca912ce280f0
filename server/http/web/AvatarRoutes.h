#pragma once

namespace server {

class HttpServer;

// GET /avatars/<seed>[-<initials>].png: the portraits the server draws for players without a
// picture of their own and for the development identity provider's accounts.
class AvatarRoutes {
public:
    static void addTo(HttpServer& http);
};

}  // namespace server
