// Shots: the pick query on the scene, the two remembered objects, strikes and points.
#include "game/Shooting.h"
#include "scene/MeshObject.h"
#include "scene/PickQuery.h"
#include "tests/game/GameFixture.h"
#include "tests/support/Meshes.h"

namespace zarven::testing {
namespace {

using scene::SceneObject;

class Shooting : public GameTest {
 protected:
  Shooting() {
    game.Scene().view.Width = 1024;
    game.Scene().view.Height = 768;
    game.Scene().enemyMaster->SetMesh(CubeMesh());
    game.Scene().enemyMaster->Position = {0, -500, 0, 1};  // out of the way unless a test moves it
    for (int i = 0; i < 3; ++i) {
      auto* p = game.Scene().squadron->NewChild<scene::ProxyObject>();
      p->MasterObject = game.Scene().enemyMaster;
      p->Tag = 99;
      p->Scale = {3, 3, 3, 0};
      p->Position = {0, -500, 0, 1};
      proxies[i] = p;
    }
    game.OnMouseDown(1, 0, 0);  // start a game
    media.sent.clear();
  }
  // The screen centre looks from the camera at the rig; at the start from (0, 23, 25) at (0, 8, 0).
  glm::vec4 OnCentreRay(float distanceFromCamera) const {
    const glm::vec3 rig(game.Scene().rig->Position), eye = rig + glm::vec3(game.Scene().camera->Position);
    return glm::vec4(eye + glm::normalize(rig - eye) * distanceFromCamera, 1.0f);
  }
  SceneObject* PickCentre() { return scene::PickAt(game.Scene().graph, game.Scene().view, 512, 384).object; }

  scene::ProxyObject* proxies[3] = {};
};

TEST(ClassifyPick, TheTwoRememberedObjects) {
  scene::ProxyObject p1, p2;
  scene::MeshObject o1, o2;
  scene::Camera neither;
  struct Case {
    const char* what;
    SceneObject *proxyBefore, *objectBefore, *picked, *proxyAfter, *objectAfter;
  } cases[] = {
      {"new proxy", &p1, nullptr, &p2, &p2, nullptr},
      {"new proxy over an object", nullptr, &o1, &p1, &p1, nullptr},
      {"same proxy", &p1, nullptr, &p1, &p1, nullptr},
      {"new object", &p1, nullptr, &o1, nullptr, &o1},
      {"other object", nullptr, &o1, &o2, nullptr, &o2},
      {"same object", nullptr, &o1, &o1, nullptr, &o1},
      {"nothing while a proxy is held", &p1, nullptr, nullptr, nullptr, nullptr},
      {"nothing while no proxy is held", nullptr, &o1, nullptr, nullptr, &o1},
      {"an object of neither class", &p1, nullptr, &neither, &p1, nullptr},
  };
  for (const Case& c : cases) {
    SceneObject *proxy = c.proxyBefore, *object = c.objectBefore;
    game::ClassifyPick(c.picked, {.pickedProxy = proxy, .pickedObject = object});
    EXPECT_EQ(proxy, c.proxyAfter) << c.what;
    EXPECT_EQ(object, c.objectAfter) << c.what;
  }
}

TEST(Points, TenAndTenMoreForEveryFullFiftyUnits) {
  EXPECT_EQ(game::PointsForDistance(0.0), 10);
  EXPECT_EQ(game::PointsForDistance(49.9), 10);
  EXPECT_EQ(game::PointsForDistance(50.0), 20);
  EXPECT_EQ(game::PointsForDistance(149.99), 30);
  EXPECT_EQ(game::PointsForDistance(1000.0), 210);
}

TEST_F(Shooting, PickQueryReportsTheNearestVisibleObjectAsItself) {
  EXPECT_EQ(PickCentre(), nullptr) << "no terrain picture, below the sky: nothing is drawn there";
  proxies[0]->Position = OnCentreRay(20);
  proxies[1]->Position = OnCentreRay(12);
  EXPECT_EQ(PickCentre(), proxies[1]);
  proxies[1]->Visible = false;
  EXPECT_EQ(PickCentre(), proxies[0]);
  game.Scene().squadron->Visible = false;  // an invisible parent hides its children from the pick
  EXPECT_EQ(PickCentre(), nullptr);
}

TEST_F(Shooting, TheSkyDomeBoundsTheReachOfAShot) {
  // Near the top of the view the ray rises about 13 degrees: there the dome is drawn at 450.
  const glm::vec3 eye(0, 23, 25);
  const scene::FrameView f = scene::MakeFrameView(game.Scene().graph, game.Scene().view, 1024, 768);
  const glm::vec3 dir =
      glm::normalize(glm::vec3(glm::inverse(f.view) * glm::vec4(0.0f, static_cast<float>(f.top * (1 - 2 * 10.0 / 768)),
                                                                static_cast<float>(-f.nearPlane), 0.0f)));
  proxies[0]->Scale = {20, 20, 20, 0};
  proxies[0]->Position = glm::vec4(eye + dir * 600.0f, 1.0f);
  EXPECT_EQ(scene::PickAt(game.Scene().graph, game.Scene().view, 512, 10).object, game.Scene().sky);
  proxies[0]->Position = glm::vec4(eye + dir * 300.0f, 1.0f);
  EXPECT_EQ(scene::PickAt(game.Scene().graph, game.Scene().view, 512, 10).object, proxies[0]);
}

TEST_F(Shooting, HeadUpTextGlyphsAreInFrontButTheirGapsAreNot) {
  formats::Image sheet;
  sheet.width = 310;
  sheet.height = 186;
  sheet.channels = 3;
  sheet.pixels.assign(310 * 186 * 3, 200);
  game.Scene().hudFont.Glyphs.Assign(sheet);
  game.Scene().scoreLine->Position = {512 - 15, 384 - 15, 0, 1};  // first glyph over the centre
  game.Scene().scoreLine->Text = "S";
  proxies[0]->Position = OnCentreRay(20);
  EXPECT_EQ(PickCentre(), game.Scene().scoreLine);
  game.Scene().scoreLine->Text = " S";  // a space leaves a gap
  EXPECT_EQ(PickCentre(), proxies[0]);
}

TEST_F(Shooting, APressOnALiveProxyStrikesItOnce) {
  proxies[0]->Position = OnCentreRay(20);
  game.OnMouseDown(1, 512, 384);
  EXPECT_EQ(media.sent, (std::vector<std::string>{"play schuss from 0"}));
  EXPECT_EQ(game.PickedProxy(), proxies[0]);
  EXPECT_EQ(game.PickedObject(), nullptr);
  EXPECT_EQ(proxies[0]->Tag, 98);
  EXPECT_TRUE(game.Scene().boltEmitter->Visible);
  const glm::vec3 target(game.Scene().lightning.Target);
  const glm::vec3 expected = glm::vec3(proxies[0]->Position) - glm::vec3(game.Scene().rig->Position) -
                             glm::vec3(game.Scene().boltEmitter->Position);
  EXPECT_NEAR(glm::length(target - expected), 0.0f, 1e-4f);
  EXPECT_EQ(game.Score(), 10);  // 7.9 units from the rig horizontally
  const int scored = game.Score();
  game.OnMouseDown(3, 512, 384);  // sinking now: sound, no points
  EXPECT_EQ(game.Score(), scored);
  EXPECT_EQ(media.sent.size(), 2u);
}

TEST_F(Shooting, PointsGoByTheHorizontalDistanceFromTheRig) {
  // Enemies on the line of sight through the rig, away from the world's origin, where the
  // horizontal distance from the rig, the 3-D distance from it, the distance from the camera and
  // the distance from the origin fall in different 50-unit bands.
  game.Scene().rig->Position = {300, 8, -400, 1};
  struct Case {
    float fromTheCamera;
    int points;
  } cases[] = {
      {58.31f, 10},   // horizontally 25 from the rig, 29.2 in 3-D, 520 from the origin
      {84.16f, 10},   // horizontally 47.2 from the rig, 55 in 3-D
      {199.16f, 30},  // horizontally 145.8 from the rig, 170 in 3-D
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromTheCamera);
    proxies[0]->Tag = 99;
    proxies[0]->Position = OnCentreRay(c.fromTheCamera);
    const int before = game.Score();
    game.OnMouseDown(1, 512, 384);
    EXPECT_EQ(proxies[0]->Tag, 98);
    EXPECT_EQ(game.Score() - before, c.points);
  }
}

TEST_F(Shooting, AnEmptyPickStrikesTheRememberedMasterAgainOnceItIsLive) {
  game.Scene().enemyMaster->Scale = {3, 3, 3, 0};
  game.Scene().enemyMaster->Position = OnCentreRay(20);
  game.OnMouseDown(1, 512, 384);
  EXPECT_EQ(game.PickedObject(), game.Scene().enemyMaster);
  EXPECT_EQ(game.Scene().enemyMaster->Tag, 98);
  const int first = game.Score();
  game.Scene().enemyMaster->Tag = 99;                     // put back into play elsewhere
  game.Scene().enemyMaster->Position = {0, 34, -730, 1};  // 730 from the rig horizontally, 755 from the camera
  game.OnMouseDown(1, 512, 760);                          // nothing drawn under the pointer
  EXPECT_EQ(game.Scene().enemyMaster->Tag, 98);
  EXPECT_EQ(game.Score(), first + 150);
  // A press on nothing right after a press on a proxy clears both fields.
  game.Scene().enemyMaster->Position = {0, -500, 0, 1};
  proxies[0]->Position = OnCentreRay(20);
  game.OnMouseDown(1, 512, 384);
  ASSERT_EQ(game.PickedProxy(), proxies[0]);
  game.OnMouseDown(1, 512, 760);
  EXPECT_EQ(game.PickedProxy(), nullptr);
  EXPECT_EQ(game.PickedObject(), nullptr);
}

}  // namespace
}  // namespace zarven::testing
