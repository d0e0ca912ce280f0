/*
 * Checks how Server builds player portraits and fills the picture cache on disk. A portrait starts
 * with the default picture; if its URL has no cached file, a download is started, and its arrival
 * writes the file, broadcasts an event and updates the waiting portraits. The first fixture
 * completes downloads by hand through the harness's fake downloader and runs a frame to deliver
 * each result. The second derives from it and puts the libcurl downloader in place of the fake,
 * fetching from a loopback server, to see what a whole and a broken transfer leave behind.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/network/CurlDownloader.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "net/Server.h"
#include "tests/engine/network/LoopbackServer.h"
#include "tests/support/FrameWait.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

namespace fs = std::filesystem;

const std::string kUrl = "https://graph.example/12345/picture?type=large";
const std::string kOtherUrl = "https://graph.example/678/picture";
// Expected both as the stem of the cache file for kUrl and as the name of the event broadcast when
// that picture arrives.
const std::string kUrlDigest = "feebeca184e84c300bc85d1956e0de32";

struct Frame {
    const char* name;
    int side;
};
// The six sides all differ, and the two picture sizes lead to one scale: 80 shown at 76 and 60
// shown at 57 are both 0.95.
const std::vector<Frame> kFrames{{"player-bg.png", 96},     {"player-mask.png", 84},
                                 {"player-pic.png", 80},    {"player-bg-s.png", 70},
                                 {"player-mask-s.png", 62}, {"player-pic-s.png", 60}};

std::string contentsOf(const fs::path& path) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
    // cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The bytes of a PNG picture of the given size.
std::string pngBytes(int width, int height, const fs::path& scratch) {
    // Four bytes per pixel, so a 100 by 50 picture takes 20,000 bytes. The value 200 also fills
    // the alpha channel, which makes the picture slightly transparent.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4, 200);
    EXPECT_TRUE(
        engine::Image::fromStraightAlpha(width, height, pixels).saveToPng(scratch.string()));
    std::string bytes = contentsOf(scratch);
    fs::remove(scratch);
    return bytes;
}

// Borrowed pointers into a portrait's node tree, which owns the nodes; they are good only while
// that portrait lives.
struct Layers {
    engine::ClippingNode* clip;
    engine::Sprite* picture;
};

// Relies on the shape of the tree: the portrait's first child is the clipping node, whose first
// child is the picture. at(0) throws if either child is missing.
Layers layersOf(engine::Sprite* portrait) {
    auto* clip = dynamic_cast<engine::ClippingNode*>(portrait->getChildren().at(0).get());
    auto* picture = dynamic_cast<engine::Sprite*>(clip->getChildren().at(0).get());
    return {clip, picture};
}

engine::SpriteFrame* frameNamed(const char* name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

class ServerPicturesTest : public ::testing::Test {
protected:
    // The frames are registered before any portrait is made, because portraits look them up by
    // name; blank textures are enough, since the tests compare frames and sizes and not pixels.
    ServerPicturesTest() {
        for (const Frame& frame : kFrames) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(engine::Texture2D::createEmpty(frame.side, frame.side)),
                frame.name);
        }
        scene_ = harness_.runScene(engine::Scene::create());
        harness_.events().start();
    }

    // A portrait on screen.
    engine::Sprite* portrait(const std::string& url, bool small = false) {
        engine::Sprite* created = Server::getPlayerImageSprite(url, small);
        scene_->addChild(created);
        return created;
    }
    // The scratch file lies beside the players folder and not inside it, so cacheFolderFiles does
    // not count it.
    std::string png(int width, int height) {
        return pngBytes(width, height, fs::path(disk_.directory()) / "scratch.png");
    }
    std::vector<std::string> cacheFolderFiles() const {
        std::vector<std::string> names;
        // directory_iterator throws when the folder does not exist, so the folder must be there
        // even where a test expects an empty list. The order of the names is unspecified, which
        // does not matter to tests that expect at most one file.
        for (const auto& entry : fs::directory_iterator(Server::getPlayerImageFolder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    const std::vector<engine::testing::FakeDownloader::CapturedDownload>& downloads() const {
        return harness_.downloader().downloads();
    }

    GameSingletons singletons_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(ServerPicturesTest, TheCacheFileOfAURLIsNamedByItsMD5InThePlayersFolder) {
    EXPECT_EQ(Server::getPlayerImageFolder(), disk_.directory() + "players/");
    EXPECT_EQ(Server::getPlayerImagePath(kUrl),
              disk_.directory() + "players/" + kUrlDigest + ".png");
    const std::string name = fs::path(Server::getPlayerImagePath(kOtherUrl)).filename().string();
    // An assertion rather than an expectation, because the check below reads the first 32
    // characters. The 36 are 32 digits of the digest and 4 characters of ".png".
    ASSERT_EQ(name.size(), 36u) << name;
    EXPECT_TRUE(name.ends_with(".png")) << name;
    EXPECT_TRUE(std::all_of(name.begin(), name.begin() + 32, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    })) << name;
}

TEST_F(ServerPicturesTest, APortraitIsTheBackgroundWithTheDefaultPictureClippedInside) {
    struct Case {
        bool small;
        const char* background;
        const char* mask;
        const char* picture;
        float width;
    };
    for (const Case& size :
         {Case{false, "player-bg.png", "player-mask.png", "player-pic.png", 76},
          Case{true, "player-bg-s.png", "player-mask-s.png", "player-pic-s.png", 57}}) {
        SCOPED_TRACE(size.background);
        engine::Sprite* made = portrait("", size.small);
        const Layers layers = layersOf(made);
        EXPECT_EQ(made->getSpriteFrame(), frameNamed(size.background));
        const auto* stencil = dynamic_cast<const engine::Sprite*>(layers.clip->getStencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_EQ(stencil->getSpriteFrame(), frameNamed(size.mask));
        EXPECT_FLOAT_EQ(layers.clip->getAlphaThreshold(), 0.1f);
        // The clip sits in the middle of the background, at 48, 48 for the large one of side 96.
        EXPECT_EQ(layers.clip->getPosition(), (engine::Vec2{made->getContentSize().width / 2,
                                                            made->getContentSize().height / 2}));
        EXPECT_EQ(layers.picture->getSpriteFrame(), frameNamed(size.picture));
        // The shown width is the frame's width times the scale: 80 * 0.95 = 76 for the large
        // portrait and 60 * 0.95 = 57 for the small one.
        EXPECT_FLOAT_EQ(layers.picture->getContentSize().width * layers.picture->getScale(),
                        size.width);
    }
    // An empty URL means that there is nothing to fetch, so the default picture stays.
    EXPECT_TRUE(downloads().empty());
}

TEST_F(ServerPicturesTest, OneDownloadServesEveryPortraitOfItsURL) {
    const Layers first = layersOf(portrait(kUrl));
    const Layers second = layersOf(portrait(kUrl, true));
    const Layers other = layersOf(portrait(kOtherUrl));
    // Three portraits but two URLs: the second portrait of kUrl joins the download already under
    // way, although its size differs.
    ASSERT_EQ(downloads().size(), 2u);
    EXPECT_EQ(downloads()[0].url, kUrl);
    EXPECT_EQ(downloads()[0].targetPath, Server::getPlayerImagePath(kUrl));

    harness_.downloader().succeed(0, png(100, 50));
    harness_.stepFrames(1);
    EXPECT_EQ(harness_.events().names(), std::vector<std::string>{kUrlDigest});
    // Both waiting portraits get the new picture, each scaled by width to its own size: 76 / 100 =
    // 0.76 and 57 / 100 = 0.57. The height of 50 plays no part.
    for (const auto& [layers, width] : {std::pair{first, 76.0f}, {second, 57.0f}}) {
        EXPECT_FLOAT_EQ(layers.picture->getContentSize().width, 100.0f);
        EXPECT_FLOAT_EQ(layers.picture->getScale(), width / 100.0f);
    }
    EXPECT_EQ(other.picture->getSpriteFrame(), frameNamed("player-pic.png"));

    // Later portraits take the cached file at once.
    const Layers cached = layersOf(portrait(kUrl));
    // No frame was run since this portrait was made, so the picture came from the file during its
    // creation.
    EXPECT_FLOAT_EQ(cached.picture->getContentSize().width, 100.0f);
    EXPECT_EQ(downloads().size(), 2u);
}

TEST_F(ServerPicturesTest, AFailedDownloadKeepsTheDefaultPictureUntilTheNextPortraitTriesAgain) {
    const Layers layers = layersOf(portrait(kUrl));
    harness_.downloader().fail(0);
    harness_.stepFrames(1);
    EXPECT_EQ(layers.picture->getSpriteFrame(), frameNamed("player-pic.png"));
    EXPECT_TRUE(cacheFolderFiles().empty());
    EXPECT_TRUE(harness_.events().names().empty());

    portrait(kUrl);
    // The failure ended the pending download of this URL; were it still counted as under way, the
    // new portrait would wait for an answer that cannot come.
    EXPECT_EQ(downloads().size(), 2u);
}

TEST_F(ServerPicturesTest, APictureArrivingAfterItsPortraitLeftOnlyFillsTheCache) {
    engine::Sprite* gone = portrait(kUrl);
    // The portrait leaves while its download is out, so the completion has to cope with a portrait
    // that is gone and still store the file.
    gone->removeFromParent();
    harness_.stepFrames(1);
    harness_.downloader().succeed(0, png(40, 40));
    harness_.stepFrames(1);
    EXPECT_EQ(cacheFolderFiles(), std::vector<std::string>{kUrlDigest + ".png"});
    EXPECT_FLOAT_EQ(layersOf(portrait(kUrl)).picture->getContentSize().width, 40.0f);
    EXPECT_EQ(downloads().size(), 1u);
}

TEST_F(ServerPicturesTest, ACachedFileThatIsNoPictureIsDroppedAndDownloadedAgain) {
    fs::create_directories(Server::getPlayerImageFolder());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // portrait reads it.
    std::ofstream(Server::getPlayerImagePath(kUrl)) << "<html>not a picture</html>";
    const Layers layers = layersOf(portrait(kUrl));
    EXPECT_EQ(layers.picture->getSpriteFrame(), frameNamed("player-pic.png"));
    // The unreadable file is already gone while the new download is still out; left in place, it
    // would be found again by the next portrait.
    EXPECT_TRUE(cacheFolderFiles().empty());
    ASSERT_EQ(downloads().size(), 1u);

    harness_.downloader().succeed(0, png(64, 64));
    harness_.stepFrames(1);
    EXPECT_FLOAT_EQ(layers.picture->getContentSize().width, 64.0f);
}

// The libcurl downloader against a loopback server: a picture arrives whole or not at all.
class ServerPicturesDownloadTest : public ServerPicturesTest {
protected:
    // picture_ can be made in the initializer list because the base fixture, with its temporary
    // folder, is complete by then.
    ServerPicturesDownloadTest() : picture_(png(32, 32)) {
        server_.routes().Get("/whole.png",
                             [this](const httplib::Request&, httplib::Response& response) {
                                 response.set_content(picture_, "image/png");
                             });
        // Promises the whole picture, sends half of it and drops the connection.
        server_.routes().Get(
            "/cut.png", [this](const httplib::Request&, httplib::Response& response) {
                response.set_content_provider(
                    picture_.size(), "image/png",
                    [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        // httplib calls the provider again with the offset reached so far. The
                        // call at offset 0 writes half; the next one returns false, which ends the
                        // response short of the length announced in its header, so the client can
                        // tell that bytes are missing.
                        if (offset > 0) {
                            return false;
                        }
                        sink.write(picture_.data(), picture_.size() / 2);
                        return true;
                    });
            });
        server_.start();
        // Replaces the fake downloader installed by the harness, so the portraits of these tests
        // fetch over a real connection.
        engine::Downloader::setCurrent(&observed_);
    }
    ~ServerPicturesDownloadTest() override {
        // The destructor body runs before the members are destroyed, so the current downloader
        // does not point at observed_ once that is gone.
        engine::Downloader::setCurrent(&harness_.downloader());
    }

    // Records the outcome of every download it passes on.
    class ObservedDownloader final : public engine::Downloader {
    public:
        explicit ObservedDownloader(engine::Downloader& inner) : inner_(inner) {}
        void download(std::string url, std::string targetPath, Completion completion) override {
            inner_.download(std::move(url), std::move(targetPath),
                            [this, completion = std::move(completion)](bool succeeded) {
                                // The outcome is noted before it is passed on, and the original
                                // completion still runs, so Server behaves as it would without the
                                // observer.
                                outcomes.push_back(succeeded);
                                completion(succeeded);
                            });
        }
        std::vector<bool> outcomes;

    private:
        engine::Downloader& inner_;
    };

    // Runs frames until the download finished, for at most ten seconds.
    std::optional<bool> waitForTheDownload() {
        // A timeout gives nullopt and not false, so a test that expects a failed download does not
        // pass merely because nothing arrived.
        if (!FrameWait::stepUntilArrived(harness_,
                                         [this] { return !observed_.outcomes.empty(); })) {
            return std::nullopt;
        }
        return observed_.outcomes[0];
    }

    // The order matters: the routes of server_ read picture_, and observed_ refers to curl_.
    // Members are destroyed in reverse, so each user goes before what it uses.
    std::string picture_;
    LoopbackServer server_;
    engine::CurlDownloader curl_{harness_.director().getMainThreadQueue()};
    ObservedDownloader observed_{curl_};
};

TEST_F(ServerPicturesDownloadTest, AWholePictureIsRenamedIntoTheCacheAndShown) {
    const std::string url = server_.url("/whole.png");
    const Layers layers = layersOf(portrait(url));
    EXPECT_EQ(waitForTheDownload(), true);
    EXPECT_EQ(contentsOf(Server::getPlayerImagePath(url)), picture_);
    // A single file in the folder shows that no temporary file was left beside the renamed
    // picture.
    EXPECT_EQ(cacheFolderFiles().size(), 1u);
    EXPECT_FLOAT_EQ(layers.picture->getContentSize().width, 32.0f);
}

TEST_F(ServerPicturesDownloadTest, AnInterruptedDownloadLeavesNoFileAndTheDefaultPicture) {
    const Layers layers = layersOf(portrait(server_.url("/cut.png")));
    EXPECT_EQ(waitForTheDownload(), false);
    // Half a picture was sent, yet nothing of it remains, so a later portrait cannot mistake it
    // for a cached file.
    EXPECT_TRUE(cacheFolderFiles().empty());
    EXPECT_EQ(layers.picture->getSpriteFrame(), frameNamed("player-pic.png"));
    EXPECT_TRUE(harness_.events().names().empty());
}

}  // namespace
