#pragma once

class HeadlessSession;

// The headless tour's steps through the reward popups, opened over the lobby: the shop and its
// daily claim, the VIP cards and a daily VIP claim, the bank and a withdrawal, both lottery
// stages (stage 2 spun to its prize), the invitation page, (after the social sign-in) the
// guest's invitation code accepted by the social player, who joined later, and the guest, back on
// this device, claiming the reward for that friend. A claim's step ends
// while the coins fly; the next step checks the rebuilt popup and closes it. What an operator
// grants (VIP cards, a bank, the stage-2 entitlement) is granted through the embedded server's
// admin commands on its database.
class RewardsTourSteps {
public:
    RewardsTourSteps() = delete;

    static bool shopOffers(HeadlessSession& session);
    // Taps the daily offer; the picture shows the coins on their way.
    static bool shopDailyCollected(HeadlessSession& session);
    // Waits for the shop rebuilt without its daily offer and closes it (the lobby's steps run
    // next, on a free lobby).
    static bool finishShopClaim(HeadlessSession& session);
    static bool vipCards(HeadlessSession& session);
    static bool vipDailyClaimed(HeadlessSession& session);
    static bool bank(HeadlessSession& session);
    static bool bankWithdrawn(HeadlessSession& session);
    static bool lotteryStageOne(HeadlessSession& session);
    static bool lotteryStageTwoPrize(HeadlessSession& session);
    // Opens the page and remembers the invitation code it shows for `invitationAccepted`.
    static bool invitations(HeadlessSession& session);
    // The player signed in now types the code `invitations` showed (another, earlier player's)
    // and waits for the page rebuilt as accepted.
    static bool invitationAccepted(HeadlessSession& session);
    // The social player logs out through the settings and the guest who invited them signs in
    // again: the device's guest account comes back.
    static bool inviterSignedInAgain(HeadlessSession& session);
    // The inviter's page: a friend accepted and the reward is to claim.
    static bool invitationReward(HeadlessSession& session);
    // Taps the page's claim button; the picture shows the coins on their way.
    static bool invitationRewardClaimed(HeadlessSession& session);
    // Waits for the page rebuilt after the record load, which holds the friend's reward.
    static bool invitationRewardRecorded(HeadlessSession& session);
    // Closes what the reward steps leave open (the invitation page), for the next steps.
    static void closeRewardPopups(HeadlessSession& session);
};
