#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/FaultReport.h"
#include "app/FaultTourPlan.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

class EmbeddedServer;
class HeadlessSession;

namespace engine {
class Node;
}

// Watches one cell of the fault tour frame by frame: the requests to the planned endpoint that
// meet the fault, which stops after the first such exchange ends; the message boxes and the
// prescribed texts (message box or spin warning) shown from then on; and, on every frame with no
// request out, whether a top bar shows more coins than the server's record holds now or held at
// the client's last record load (the tour itself spends coins behind the client's back, and a
// balance the client loaded did happen). Once the fault stopped, it presses "Retry" on a spin
// warning, as a player would, so that the tour goes on. Main thread only.
class FaultWatch {
public:
    FaultWatch(const FaultTourPlan& plan, EmbeddedServer& server, HeadlessSession& session);

    // Arms the fault on the server; false, with the reason in `error`, when it refuses.
    bool arm(std::string& error);
    void setStep(const std::string& name) { step_ = name; }
    // The first faulted exchange has ended and the fault is off.
    bool faultStopped() const { return stopped_; }

    void requestSent(const std::string& url);
    void exchangeFinished(const std::string& url, bool succeeded);
    void observeFrame();

    FaultReport& report() { return report_; }
    // The coin texts of every top bar in the tree of `root`.
    static std::vector<std::string> topBarCoins(engine::Node& root);

private:
    static std::string endpointOf(const std::string& url);
    void observeMessageBox();
    void observeExpectedTexts();
    void checkTopBars();
    void retrySpinWarning();
    void disarm();

    FaultTourPlan plan_;
    EmbeddedServer& server_;
    HeadlessSession& session_;
    FaultReport report_;
    std::string step_;
    bool armed_ = false;
    bool stopped_ = false;
    // The server's coins when the client's last record load came back.
    std::optional<double> loadedCoins_;
    // The message box last read, held so that a new box cannot take its address.
    engine::RefPtr<engine::Node> messageBox_;
    // Frames a spin warning has been up since the fault stopped; a press is lifted the frame
    // after it went down.
    int warningFrames_ = 0;
    bool retryPressed_ = false;
    engine::Vec2 retryAt_;
};
