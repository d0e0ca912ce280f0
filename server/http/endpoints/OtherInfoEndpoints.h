#pragma once

namespace server {

class Answer;
class Dispatcher;
class Store;
struct Request;

// "loadOtherInfo": the background poll for the player's tournament results and for notices
// about other players' big wins and prizes.
class OtherInfoEndpoints {
public:
    static void addTo(Dispatcher& dispatcher);

private:
    static Answer loadOtherInfo(const Request& request, Store& store);
};

}  // namespace server
