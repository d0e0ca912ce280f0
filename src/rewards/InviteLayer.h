#pragma once

#include <memory>
#include <string>

#include "engine/ui/Control.h"
#include "engine/ui/EditBoxDelegate.h"
#include "rewards/InviteAnswers.h"
#include "ui/OverlayHold.h"
#include "ui/OwedRecordLoad.h"
#include "ui/PopupLayer.h"
#include "ui/ScreenConnection.h"

namespace engine {
class EditBox;
class Label;
class PushButton;
}  // namespace engine

// The invitation popup: a friend's code accepted once ("acceptInvitation"), the player's own
// public invitation code copied and shared, and the reward for the friends who accepted it
// claimed ("getreward", 5000 coins a friend). Every change rebuilds it. The code shown and
// shared is the server's invitation code, never the ID code, which is the player's credential.
class InviteLayer : public PopupLayer, public engine::EditBoxDelegate {
public:
    static constexpr const char* kName = "InviteLayer";

    // Asks "loadInvitee" and opens the popup over the running scene.
    static void load();
    static InviteLayer* create(const InviteeInfo& info);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox* box) override;

    void inputConfirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void inviteCodeCopyBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void inviteConfirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void getBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    const InviteeInfo& info() const { return info_; }

private:
    explicit InviteLayer(InviteeInfo info) : info_(std::move(info)) {}

    void addAcceptSection();
    void addCodeSection();
    void addRewardRow();
    engine::PushButton* addButton(engine::Node& parent, const std::string& name,
                                  const std::string& frame, const std::string& caption,
                                  const engine::Color4B& outline,
                                  void (InviteLayer::*handler)(engine::Ref*,
                                                               engine::Control::EventType));
    void accepted(const AcceptResult& result, const engine::Vec2& from);
    void rewarded(std::int64_t friends, const engine::Vec2& from);
    // After a gain's message: the coin flight, the record reload `reload` (owed since the
    // answer), then this popup rebuilt with `next` while it is still registered.
    void flyAndRebuild(const engine::Vec2& from, const InviteeInfo& next,
                       const std::shared_ptr<OwedRecordLoad>& reload);

    InviteeInfo info_;
    engine::EditBox* codeInput_ = nullptr;
    engine::Label* inputPlaceholder_ = nullptr;
    ScreenConnection connection_{this};
    // Holds the slot machine's auto and free spins while the popup covers it.
    OverlayHold hold_;
};
