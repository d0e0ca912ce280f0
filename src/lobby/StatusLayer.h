#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"

class CommonTopLayer;

// The full-screen status page of the top bar's status button, with its own bar and three
// tabs: the status level and points, the table of benefits, and questions and answers. A tab
// switch replaces this layer by a new one of that page in the same host.
class StatusLayer : public engine::Layer {
public:
    static constexpr int kStatusPage = 0;
    static constexpr int kBenefitsPage = 1;
    static constexpr int kQuestionsPage = 2;
    static constexpr float kBottomHeight = 125.0f;
    static constexpr const char* kName = "StatusLayer";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kTabNames[] = {"StatusTab", "BenefitsTab", "FAQTab"};
    static constexpr const char* kMaxStatusName = "MaxStatus";
    static constexpr const char* kPercentName = "Percent";
    static constexpr const char* kScrollName = "Questions";

    static StatusLayer* create(int page);

    using engine::Layer::init;
    bool init(int page);

    int getPage() const { return page_; }
    CommonTopLayer* getTopBar() const { return topBar_; }
    engine::Node* getContent() const { return content_; }

    void funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

private:
    void addStatusPage();
    void addBenefitsPage();
    void addQuestionsPage();
    void addBottomBar();

    int page_ = kStatusPage;
    // Children of this layer's tree.
    CommonTopLayer* topBar_ = nullptr;
    engine::Node* content_ = nullptr;
};
