/*
 * Gives the game one static entry point to the server code and keeps no state of its own. Each
 * method hands its arguments to the class that owns the job and passes back what that class
 * returns, so checks, events and waiting rules belong there, not here. Requests and session calls
 * report through callbacks, while record calls read or change the local store and return their
 * result directly.
 */
#include "net/Server.h"

#include <utility>

#include "net/LevelFormulas.h"
#include "net/PlayerPictures.h"
#include "net/PlayerRecord.h"

// `completion` is taken by value and moved on, so the callable isn't copied a second time here.
void Server::connect(std::string_view endpoint, const protocol::ParameterMap& params,
                     Completion completion, bool showMask, bool immediate) {
    ServerTransport::connect(endpoint, params, std::move(completion), showMask, immediate);
}

void Server::setBaseUrl(std::string_view url) {
    ServerTransport::setBaseUrl(url);
}

const std::string& Server::getBaseUrl() {
    return ServerTransport::getBaseUrl();
}

void Server::serverHandshake() {
    ServerSession::serverHandshake();
}

void Server::login(Done done, const std::string& accessToken) {
    ServerSession::login(std::move(done), accessToken);
}

// `done` can run before this call returns, as it does without an ID code, so callers must have
// their state ready first.
void Server::loadInfo(Done done, bool showMask) {
    ServerSession::loadInfo(std::move(done), showMask);
}

// The single setters below change one field each; switching accounts goes through here, so that
// the ID code is cleared and a login follows.
void Server::changePassport(PassportType type, const std::string& account,
                            const std::string& nickname, const std::string& pictureUrl, Done done,
                            const std::string& accessToken) {
    ServerSession::changePassport(type, account, nickname, pictureUrl, std::move(done),
                                  accessToken);
}

// Test for 0 before doing arithmetic with the result, as the reward checks do.
std::int64_t Server::getServerTime() {
    return ServerClock::getInstance().now();
}

// The reward and share checks read this clock; passing 0 makes all three count as taken.
void Server::setServerTime(std::int64_t serverTime) {
    ServerClock::getInstance().start(serverTime);
}

void Server::serverDisconnect() {
    ServerSession::serverDisconnect();
}

engine::Sprite* Server::getPlayerImageSprite(const std::string& url, bool small) {
    return PlayerPictures::getPlayerImageSprite(url, small);
}

std::string Server::getPlayerImageFolder() {
    return PlayerPictures::getPlayerImageFolder();
}

std::string Server::getPlayerImagePath(const std::string& url) {
    return PlayerPictures::getPlayerImagePath(url);
}

std::string Server::getIDCode() {
    return PlayerRecord::getIDCode();
}

// Writes the field without a login or load. A record load under way for an earlier code then ends
// with false.
bool Server::setIDCode(const std::string& idCode) {
    return PlayerRecord::setIDCode(idCode);
}

std::int64_t Server::getJoinTime() {
    return PlayerRecord::getJoinTime();
}

bool Server::setJoinTime(std::int64_t joinTime) {
    return PlayerRecord::setJoinTime(joinTime);
}

PassportType Server::getPassportType() {
    return PlayerRecord::getPassportType();
}

bool Server::setPassportType(PassportType type) {
    return PlayerRecord::setPassportType(type);
}

std::string Server::getPassportAccount() {
    return PlayerRecord::getPassportAccount();
}

bool Server::setPassportAccount(const std::string& account) {
    return PlayerRecord::setPassportAccount(account);
}

bool Server::isPassportChose() {
    return PlayerRecord::isPassportChose();
}

std::string Server::getPassportNickname(bool withDefault) {
    return PlayerRecord::getPassportNickname(withDefault);
}

std::string Server::getGuestName(const std::string& idCode) {
    return PlayerRecord::getGuestName(idCode);
}

bool Server::setPassportNickname(const std::string& nickname) {
    return PlayerRecord::setPassportNickname(nickname);
}

std::string Server::getPassportImageUrl() {
    return PlayerRecord::getPassportImageUrl();
}

bool Server::setPassportImageUrl(const std::string& url) {
    return PlayerRecord::setPassportImageUrl(url);
}

bool Server::isBankActivated() {
    return PlayerRecord::isBankActivated();
}

bool Server::setBankActive(bool active) {
    return PlayerRecord::setBankActive(active);
}

std::string Server::getVIPInfo() {
    return PlayerRecord::getVIPInfo();
}

// The text isn't compared with the stored one, so setting the same info again writes and announces
// it again.
bool Server::setVIPInfo(const std::string& info) {
    return PlayerRecord::setVIPInfo(info);
}

std::string Server::getVIPType() {
    return PlayerRecord::getVIPType();
}

bool Server::setVIPType(const std::string& type) {
    return PlayerRecord::setVIPType(type);
}

unsigned Server::getUserLevel() {
    return PlayerRecord::getUserLevel();
}

// Changes the level alone: no event goes out and the experience stays as it is. A level-up is
// announced by `setUserExp` with `levelUp`.
bool Server::setUserLevel(unsigned level) {
    return PlayerRecord::setUserLevel(level);
}

std::uint64_t Server::getUserExp() {
    return PlayerRecord::getUserExp();
}

bool Server::setUserExp(std::uint64_t exp, bool levelUp) {
    return PlayerRecord::setUserExp(exp, levelUp);
}

double Server::getUserCoins() {
    return PlayerRecord::getUserCoins();
}

// Takes the new total, not a difference: to add 50 to 200 coins, pass 250, which sends "1".
bool Server::setUserCoins(double coins) {
    return PlayerRecord::setUserCoins(coins);
}

unsigned Server::getUserStatusLevel() {
    return PlayerRecord::getUserStatusLevel();
}

bool Server::setUserStatusLevel(unsigned statusLevel) {
    return PlayerRecord::setUserStatusLevel(statusLevel);
}

unsigned long Server::getUserStatusPoints() {
    return PlayerRecord::getUserStatusPoints();
}

// Stores the points alone; the status level and its event wait for `setUserStatusLevel`.
bool Server::setUserStatusPoints(unsigned long points) {
    return PlayerRecord::setUserStatusPoints(points);
}

// A record with no stamp also gives true, so the result doesn't prove that the player took the
// reward.
bool Server::isDailyReward() {
    return PlayerRecord::isDailyReward();
}

bool Server::setDailyReward(std::int64_t time) {
    return PlayerRecord::setDailyReward(time);
}

bool Server::isVideoReward() {
    return PlayerRecord::isVideoReward();
}

// A stamp of 5000 keeps the reward taken up to server time 8599.
bool Server::setVideoReward(std::int64_t time) {
    return PlayerRecord::setVideoReward(time);
}

std::int64_t Server::getFreeCoinDate() {
    return PlayerRecord::getFreeCoinDate();
}

bool Server::setFreeCoinDate(std::int64_t date) {
    return PlayerRecord::setFreeCoinDate(date);
}

int Server::getFreeCoinCount() {
    return PlayerRecord::getFreeCoinCount();
}

bool Server::setFreeCoinCount(unsigned count) {
    return PlayerRecord::setFreeCoinCount(count);
}

bool Server::isShareToday() {
    return PlayerRecord::isShareToday();
}

bool Server::setShareDate(std::int64_t time) {
    return PlayerRecord::setShareDate(time);
}

bool Server::isRate(const std::string& version) {
    return PlayerRecord::isRate(version);
}

// Replaces the version stored before, so an older one no longer matches in `isRate`.
bool Server::setRateVersion(const std::string& version) {
    return PlayerRecord::setRateVersion(version);
}

bool Server::isShare(const std::string& version) {
    return PlayerRecord::isShare(version);
}

bool Server::setShareVersion(const std::string& version) {
    return PlayerRecord::setShareVersion(version);
}

// True until a caller stores false.
bool Server::getPreventScreenLock() {
    return PlayerRecord::getPreventScreenLock();
}

bool Server::setPreventScreenLock(bool prevent) {
    return PlayerRecord::setPreventScreenLock(prevent);
}

bool Server::getLotteryPurchased() {
    return PlayerRecord::getLotteryPurchased();
}

bool Server::setLotteryPurchased(bool purchased) {
    return PlayerRecord::setLotteryPurchased(purchased);
}

// By the formula in the header, level 3 needs 200 * 3 * 4 = 2400.
std::uint64_t Server::getUserUpgradeExp(unsigned level) {
    return LevelFormulas::getUserUpgradeExp(level);
}

// Takes an amount of experience, not a level, as does the status points reward.
std::uint64_t Server::getUserUpgradeRewardCoin(std::uint64_t exp) {
    return LevelFormulas::getUserUpgradeRewardCoin(exp);
}

std::uint32_t Server::getUserUpgradeRewardStatusPoints(std::uint64_t exp) {
    return LevelFormulas::getUserUpgradeRewardStatusPoints(exp);
}

// Test for 0 before comparing points with the result: any number of points reaches 0, so a level
// outside 2 to 6 would look attained.
std::uint32_t Server::getUserStatusLevelPoints(unsigned statusLevel) {
    return LevelFormulas::getUserStatusLevelPoints(statusLevel);
}
