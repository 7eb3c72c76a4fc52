/*
 * Builds the whole game scene once, in the constructor: first the components outside the graph,
 * then every object of the graph in drawing order, then the view settings. Each graph object is
 * created as a child of its parent through Place, which names it and sets its placement, and
 * GameScene keeps a pointer to it. Hud builds head-up texts that all share hudFont. PlainMaterial
 * and LibraryMaterial build the materials.
 */
#include "scene/GameScene.h"

namespace zarven::scene {
namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr glm::vec4 kNavy{35.0f / 255.0f, 35.0f / 255.0f, 142.0f / 255.0f, 1};
// The description stores the zero components of some rotated axes as this tiny value.
constexpr float kStoredZero = -4.371139e-8f;

// Where an object stands in its parent's axes, named field by field at every use, as the
// description's tables name them.
struct Placement {
  // Directions given here are in the parent's axes; scale defaults to unchanged along each axis.
  glm::vec3 position, direction, up;
  glm::vec3 scale{1, 1, 1};
};

// Points get w = 1 and directions and scale w = 0, so only the position takes the translation of a
// 4x4 transform.
template <class T>
T* Place(SceneObject& parent, const char* name, const Placement& at) {
  T* o = parent.NewChild<T>();
  o->Name = name;
  o->Position = glm::vec4(at.position, 1.0f);
  o->Direction = glm::vec4(at.direction, 0.0f);
  o->Up = glm::vec4(at.up, 0.0f);
  o->Scale = glm::vec4(at.scale, 0.0f);
  return o;
}

// Where a head-up text stands on the design screen, and its size.
struct HudPlacement {
  glm::vec2 position, scale;
};

// Every text faces +Z with up +Y and a depth scale of 1; position and scale are in design-screen
// pixels.
HudText* Hud(SceneObject& root, const char* name, const HudPlacement& at, const char* text, BitmapFont* font) {
  HudText* t = Place<HudText>(
      root, name, {.position = {at.position, 0}, .direction = {0, 0, 1}, .up = {0, 1, 0}, .scale = {at.scale, 1}});
  t->Text = text;
  t->Font = font;
  return t;
}

MaterialSettings PlainMaterial(bool textureOn) {
  MaterialSettings m;  // ambient 0.2, diffuse 0.8, emission and specular black, front and back
  m.Texture.Disabled = !textureOn;
  return m;
}

// The ground texture is magnified linearly and minified through linearly blended mipmaps; texture2
// names a second library entry, or is empty for none.
MaterialEntry LibraryMaterial(const char* name, TextureBlend mode, TexelFormat format, glm::vec3 scale,
                              const char* texture2) {
  MaterialEntry e;
  e.Name = name;
  e.Material = PlainMaterial(true);
  e.Material.Texture.MagFilter = Magnification::kLinear;
  e.Material.Texture.MinFilter = Minification::kLinearMipmapLinear;
  e.Material.Texture.TextureMode = mode;
  e.Material.Texture.TextureFormat = format;
  e.TextureOffset = {0, 0, 0};
  e.TextureScale = scale;
  e.Texture2Name = texture2;
  return e;
}

}  // namespace

// DescribeView points the view at the camera that DescribeSceneGraph creates, so it must run last.
GameScene::GameScene() {
  DescribeComponents();
  DescribeSceneGraph();
  DescribeView();
}

void GameScene::DescribeComponents() {
  // "ground" is decaled and takes "details" as its second texture; "details" is a luminance
  // texture scaled by 128 on each axis.
  materials.Materials = {
      LibraryMaterial("ground", TextureBlend::kDecal, TexelFormat::kDefault, {1, 1, 1}, "details"),
      LibraryMaterial("details", TextureBlend::kModulate, TexelFormat::kLuminance, {128, 128, 128}, ""),
  };

  // With a budget of 0, the height source's TrimPool frees every pooled tile that nothing else
  // holds each time a new tile is added.
  heights.MaxPoolSize = 0;

  hudFont.CharWidth = 30;
  hudFont.CharHeight = 30;
  hudFont.GlyphsIntervalX = 1;
  hudFont.GlyphsIntervalY = 1;
  hudFont.HSpace = 1;
  hudFont.VSpace = 1;
  // Codes 32 to 90 map onto glyphs 0 to 58, so the space is glyph 0, which the text layout never
  // draws.
  hudFont.Ranges = {GlyphRange{' ', 'Z', 0}};
  hudFont.MagFilter = Magnification::kLinear;
  hudFont.MinFilter = Minification::kLinear;

  lightning.Target = {0, 1, 0, 1};
  lightning.Maxpoints = 64;
  lightning.Wildness = 5;
  lightning.Vibrate = 2;
  lightning.GlowSize = 0.2f;
  lightning.Core = true;
  lightning.Glow = true;
  lightning.InnerColor = {1, 1, 1, 1};
  lightning.OuterColor = {0, 0, 1, 0};
  lightning.CoreColor = {1, 1, 1, 1};
  lightning.Paused = false;
}

void GameScene::DescribeSceneGraph() {
  SceneObject& root = graph.Objects;

  // The stored near-zero components stand in for exact zeros in these axes.
  sky = Place<SkyDome>(root, "SkyDome1",
                       {.position = {0, 0, 0}, .direction = {0, 1, kStoredZero}, .up = {0, kStoredZero, -1}});
  sky->Bands = {
      {-15, -5, kWhite, kWhite, 12, 1},
      {-5, 25, kWhite, kBlue, 12, 1},
      {25, 90, kBlue, kNavy, 12, 4},
  };

  squadron = Place<GroupNode>(root, "DummyCube2", {.position = {0, 0, 0}, .direction = {0, 0, 1}, .up = {0, 1, 0}});

  // The master enemy is a child of the squadron, so it moves with the squadron group.
  enemyMaster = Place<MeshObject>(*squadron, "Feind", {.position = {0, 0, 0}, .direction = {0, 1, 0}, .up = {0, 0, 1}});
  enemyMaster->Tag = 99;                        // live (the game's kLiveEnemy): the master can be struck too
  enemyMaster->Material = PlainMaterial(true);  // switched on, but without an image

  rig = Place<GroupNode>(root, "DummyCube1", {.position = {0, 8, 0}, .direction = {0, 0, 1}, .up = {0, 1, 0}});

  // The invisible sphere under the rig emits the scene's single lightning bolt; Bolt's points are
  // in this sphere's own axes.
  boltEmitter = Place<Sphere>(*rig, "Sphere1", {.position = {0, 0, 25}, .direction = {0, 0, 1}, .up = {0, 1, 0}});
  boltEmitter->Visible = false;
  boltEmitter->Radius = 0.5f;
  boltEmitter->Slices = 16;
  boltEmitter->Stacks = 16;
  boltEmitter->Material = PlainMaterial(false);
  boltEmitter->bolt = &lightning;

  // With TargetObject set, MakeFrameView aims the camera at the rig and ignores this Direction;
  // the camera stands 15 above and 25 behind the rig's origin, in the rig's axes.
  camera = Place<Camera>(*rig, "GLCamera1", {.position = {0, 15, 25}, .direction = {0, 0, -1}, .up = {0, 1, 0}});
  camera->DepthOfView = 500;
  camera->FocalLength = 50;
  camera->TargetObject = rig;

  // The terrain's own z is scaled to 0.3, flattening the grey-level heights against the 4x stretch
  // across the other two axes.
  terrain = Place<Terrain>(root, "TerrainRenderer1",
                           {.position = {0, 0, 0}, .direction = {0, 1, 0}, .up = {0, 0, 1}, .scale = {4, 4, 0.3f}});
  terrain->HeightDataSource = &heights;
  terrain->Material.Library = &materials;
  terrain->Material.LibMaterialName = "ground";
  terrain->TileSize = 16;
  terrain->TilesPerTexture = 1;
  terrain->QualityDistance = 300;

  light = Place<Light>(root, "GLLightSource1", {.position = {0, 500, 500}, .direction = {0, 0, 1}, .up = {0, 1, 0}});
  light->Ambient = {0.85f, 0.85f, 0.85f, 1};
  light->Diffuse = {1, 1, 1, 1};
  light->Shining = true;

  scoreLine = Hud(root, "HUDText1", {.position = {75, 25}, .scale = {1, 1}}, "", &hudFont);
  titleBanner = Hud(root, "HUDText2", {.position = {50, 100}, .scale = {1.5f, 1.5f}}, "MELVOR ZARVEN 3D", &hudFont);
  // Line y is 150 + 50 * rank: rank 1 sits at 200 and rank 9 at 600.
  for (size_t rank = 1; rank <= hiscoreLines.size(); ++rank) {
    const std::string name = "hiscore" + std::to_string(rank);
    hiscoreLines[rank - 1] =
        Hud(root, name.c_str(), {.position = {0, 150.0f + 50.0f * static_cast<float>(rank)}, .scale = {1, 1}}, "",
            &hudFont);
  }
  // Where the title banner stands between games; the banner is hidden while a game runs.
  pauseNotice = {
      Hud(root, "pauseTitle", {.position = {50, 100}, .scale = {1.5f, 1.5f}}, "PAUSED", &hudFont),
      Hud(root, "pauseResume", {.position = {50, 200}, .scale = {1, 1}}, "CLICK OR PRESS P TO PLAY ON", &hudFont),
      Hud(root, "pauseEscape", {.position = {50, 250}, .scale = {1, 1}}, "ESCAPE ENDS THE GAME", &hudFont)};
  // The pause lines start hidden and share the title banner's place.
  for (HudText* line : pauseNotice) line->Visible = false;
}

void GameScene::DescribeView() {
  view.ActiveCamera = camera;
  // 192 of 255 on each channel is a mid-light grey.
  view.BackgroundColor = {192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 1};  // clSilver
  view.FogEnable = true;
  view.FogEnvironment.FogColor = {1, 1, 1, 1};
  view.FogEnvironment.FogStart = 300;
  view.FogEnvironment.FogEnd = 500;
  view.FaceCulling = true;
  view.Lighting = true;
}

}  // namespace zarven::scene
