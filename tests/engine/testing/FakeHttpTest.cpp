/*
 * Covers the fake HTTP client that other tests use to play the server. A sent request is stored
 * under its index, the test answers, fails or drops that index, and the callback runs when the
 * main-thread queue is drained in a later frame. The fixture builds the client on a queue of its
 * own and runs frames by hand; the last test checks that a Harness does the same wiring.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/MainThreadQueue.h"
#include "engine/testing/FakeHttp.h"
#include "engine/testing/Harness.h"

namespace engine::testing {
namespace {

class FakeHttpTest : public ::testing::Test {
protected:
    // Returns the index of the request just stored, which is the id that answer(), fail() and
    // drop() take.
    std::size_t send(const std::string& url) {
        HttpRequest request;
        request.url = url;
        request.body = "data=" + url;
        http_.send(request, [this, url](const HttpResponse& response) {
            // An answer reads "/a.do ok late"; a failure without a body ends in a space, as in
            // "/a.do failed ".
            delivered_.push_back(url + (response.succeeded ? " ok " : " failed ") + response.body);
        });
        return http_.requests().size() - 1;
    }
    // One frame as the harness runs it: late answers first, then the main-thread queue.
    void frame() {
        http_.advanceFrame();
        queue_.drain();
    }

    MainThreadQueue queue_;
    FakeHttp http_{queue_};
    std::vector<std::string> delivered_;
};

TEST_F(FakeHttpTest, CapturesRequestsWithTheirEndpoint) {
    send("http://host/slots/loadinfo.do");
    send("http://host/players/x.png?size=2");
    send("http://host/plain");
    ASSERT_EQ(http_.requests().size(), 3u);
    // The endpoint is the last path segment without its extension or query, so
    // "/players/x.png?size=2" becomes "x".
    EXPECT_EQ(http_.request(0).endpoint, "loadinfo");
    EXPECT_EQ(http_.request(0).request.body, "data=http://host/slots/loadinfo.do");
    EXPECT_EQ(http_.request(1).endpoint, "x");
    EXPECT_EQ(http_.request(2).endpoint, "plain");
    EXPECT_EQ(http_.unansweredIds(), (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(FakeHttpTest, AnswersArriveAtTheNextFrameInTheOrderTheTestGivesThem) {
    const std::size_t first = send("/a.do");
    const std::size_t second = send("/b.do");
    http_.answer(second, "B");
    http_.fail(first);
    EXPECT_TRUE(delivered_.empty());
    frame();
    EXPECT_EQ(delivered_, (std::vector<std::string>{"/b.do ok B", "/a.do failed "}));
    EXPECT_TRUE(http_.unansweredIds().empty());
}

TEST_F(FakeHttpTest, LateAnswersWaitTheirFramesAndAnAnswerMayComeTwice) {
    const std::size_t id = send("/a.do");
    // The 2 is the number of frames to wait beyond the usual one: two frames pass in silence and
    // the third delivers.
    http_.answer(id, "late", 2);
    frame();
    frame();
    EXPECT_TRUE(delivered_.empty());
    frame();
    EXPECT_EQ(delivered_, (std::vector<std::string>{"/a.do ok late"}));

    // A request stays answerable after its first answer, which lets tests imitate a duplicated
    // reply.
    http_.answer(id, "again");
    frame();
    EXPECT_EQ(delivered_.back(), "/a.do ok again");
    EXPECT_EQ(http_.request(id).answerCount, 2u);
}

TEST_F(FakeHttpTest, ADroppedRequestNeverAnswers) {
    const std::size_t id = send("/a.do");
    // Dropping settles the request: it leaves the unanswered list, and a later answer to it has no
    // effect.
    http_.drop(id);
    http_.answer(id, "ignored");
    frame();
    EXPECT_TRUE(delivered_.empty());
    EXPECT_TRUE(http_.unansweredIds().empty());
}

TEST_F(FakeHttpTest, TheSendObserverSeesEachRequestAsItArrivesAndMayAnswerIt) {
    std::vector<std::string> seen;
    http_.setSendObserver([this, &seen](std::size_t id) {
        seen.push_back(http_.request(id).endpoint);
        // The observer runs inside send(), when the request can already be looked up by id. It
        // answers just "a", so id 1 stays unanswered.
        if (http_.request(id).endpoint == "a") {
            http_.answer(id, "at once");
        }
    });
    send("/a.do");
    send("/b.do");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(delivered_.empty()) << "an answer runs on the main thread's next drain";
    frame();
    EXPECT_EQ(delivered_, (std::vector<std::string>{"/a.do ok at once"}));
    EXPECT_EQ(http_.unansweredIds(), (std::vector<std::size_t>{1}));
    http_.setSendObserver(nullptr);
    send("/a.do");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(FakeHttpHarnessTest, TheHarnessInstallsOneAndAdvancesItsLateAnswersEachFrame) {
    Harness harness;
    ASSERT_EQ(&HttpClient::current(), &harness.http());
    int answers = 0;
    HttpClient::current().send({}, [&answers](const HttpResponse&) { ++answers; });
    // With a wait of 1, the first stepped frame delivers nothing and the second one does.
    harness.http().answer(0, "x", 1);
    harness.stepFrames(1);
    EXPECT_EQ(answers, 0);
    harness.stepFrames(1);
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace engine::testing
