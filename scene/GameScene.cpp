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
  glm::vec3 position, direction, up;
  glm::vec3 scale{1, 1, 1};
};

template <class T>
T* Place(TGLBaseSceneObject& parent, const char* name, const Placement& at) {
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

THUDText* Hud(TGLBaseSceneObject& root, const char* name, const HudPlacement& at, const char* text, TBitmapFont* font) {
  THUDText* t = Place<THUDText>(
      root, name, {.position = {at.position, 0}, .direction = {0, 0, 1}, .up = {0, 1, 0}, .scale = {at.scale, 1}});
  t->Text = text;
  t->BitmapFont = font;
  return t;
}

TGLMaterial PlainMaterial(bool textureOn) {
  TGLMaterial m;  // ambient 0.2, diffuse 0.8, emission and specular black, front and back
  m.Texture.Disabled = !textureOn;
  return m;
}

TGLLibMaterial LibraryMaterial(const char* name, TGLTextureMode mode, TGLTextureFormat format, glm::vec3 scale,
                               const char* texture2) {
  TGLLibMaterial e;
  e.Name = name;
  e.Material = PlainMaterial(true);
  e.Material.Texture.MagFilter = TGLMagFilter::maLinear;
  e.Material.Texture.MinFilter = TGLMinFilter::miLinearMipmapLinear;
  e.Material.Texture.TextureMode = mode;
  e.Material.Texture.TextureFormat = format;
  e.TextureOffset = {0, 0, 0};
  e.TextureScale = scale;
  e.Texture2Name = texture2;
  return e;
}

}  // namespace

TForm1Components::TForm1Components() {
  DescribeComponents();
  DescribeSceneGraph();
  DescribeView();
}

void TForm1Components::DescribeComponents() {
  GLMaterialLibrary1.Materials = {
      LibraryMaterial("ground", TGLTextureMode::tmDecal, TGLTextureFormat::tfDefault, {1, 1, 1}, "details"),
      LibraryMaterial("details", TGLTextureMode::tmModulate, TGLTextureFormat::tfLuminance, {128, 128, 128}, ""),
  };

  GLBitmapHDS1.MaxPoolSize = 0;

  BitmapFont1.CharWidth = 30;
  BitmapFont1.CharHeight = 30;
  BitmapFont1.GlyphsIntervalX = 1;
  BitmapFont1.GlyphsIntervalY = 1;
  BitmapFont1.HSpace = 1;
  BitmapFont1.VSpace = 1;
  BitmapFont1.Ranges = {TBitmapFontRange{' ', 'Z', 0}};
  BitmapFont1.MagFilter = TGLMagFilter::maLinear;
  BitmapFont1.MinFilter = TGLMinFilter::miLinear;

  GLThorFXManager1.Target = {0, 1, 0, 1};
  GLThorFXManager1.Cadencer = &GLCadencer1;
  GLThorFXManager1.Maxpoints = 64;
  GLThorFXManager1.Wildness = 5;
  GLThorFXManager1.Vibrate = 2;
  GLThorFXManager1.GlowSize = 0.2f;
  GLThorFXManager1.Core = true;
  GLThorFXManager1.Glow = true;
  GLThorFXManager1.InnerColor = {1, 1, 1, 1};
  GLThorFXManager1.OuterColor = {0, 0, 1, 0};
  GLThorFXManager1.CoreColor = {1, 1, 1, 1};
  GLThorFXManager1.Paused = false;

  GLCadencer1.Enabled = true;
  GLCadencer1.TimeMultiplier = 1;

  Timer1.Interval = 1000;
  Timer1.Enabled = true;
}

void TForm1Components::DescribeSceneGraph() {
  TGLBaseSceneObject& root = GLScene1.Objects;

  SkyDome1 = Place<TSkyDome>(root, "SkyDome1",
                             {.position = {0, 0, 0}, .direction = {0, 1, kStoredZero}, .up = {0, kStoredZero, -1}});
  SkyDome1->Bands = {
      {-15, -5, kWhite, kWhite, 12, 1},
      {-5, 25, kWhite, kBlue, 12, 1},
      {25, 90, kBlue, kNavy, 12, 4},
  };

  DummyCube2 = Place<TDummyCube>(root, "DummyCube2", {.position = {0, 0, 0}, .direction = {0, 0, 1}, .up = {0, 1, 0}});

  Feind = Place<TFreeForm>(*DummyCube2, "Feind", {.position = {0, 0, 0}, .direction = {0, 1, 0}, .up = {0, 0, 1}});
  Feind->Tag = 99;                        // live (the game's kLiveEnemy): the master can be struck too
  Feind->Material = PlainMaterial(true);  // switched on, but without an image

  DummyCube1 = Place<TDummyCube>(root, "DummyCube1", {.position = {0, 8, 0}, .direction = {0, 0, 1}, .up = {0, 1, 0}});

  Sphere1 = Place<TSphere>(*DummyCube1, "Sphere1", {.position = {0, 0, 25}, .direction = {0, 0, 1}, .up = {0, 1, 0}});
  Sphere1->Visible = false;
  Sphere1->Radius = 0.5f;
  Sphere1->Slices = 16;
  Sphere1->Stacks = 16;
  Sphere1->Material = PlainMaterial(false);
  Sphere1->ThorFX = &GLThorFXManager1;

  GLCamera1 =
      Place<TGLCamera>(*DummyCube1, "GLCamera1", {.position = {0, 15, 25}, .direction = {0, 0, -1}, .up = {0, 1, 0}});
  GLCamera1->DepthOfView = 500;
  GLCamera1->FocalLength = 50;
  GLCamera1->TargetObject = DummyCube1;

  TerrainRenderer1 =
      Place<TTerrainRenderer>(root, "TerrainRenderer1",
                              {.position = {0, 0, 0}, .direction = {0, 1, 0}, .up = {0, 0, 1}, .scale = {4, 4, 0.3f}});
  TerrainRenderer1->HeightDataSource = &GLBitmapHDS1;
  TerrainRenderer1->Material.MaterialLibrary = &GLMaterialLibrary1;
  TerrainRenderer1->Material.LibMaterialName = "ground";
  TerrainRenderer1->TileSize = 16;
  TerrainRenderer1->TilesPerTexture = 1;
  TerrainRenderer1->QualityDistance = 300;

  GLLightSource1 = Place<TGLLightSource>(root, "GLLightSource1",
                                         {.position = {0, 500, 500}, .direction = {0, 0, 1}, .up = {0, 1, 0}});
  GLLightSource1->Ambient = {0.85f, 0.85f, 0.85f, 1};
  GLLightSource1->Diffuse = {1, 1, 1, 1};
  GLLightSource1->Shining = true;

  HUDText1 = Hud(root, "HUDText1", {.position = {75, 25}, .scale = {1, 1}}, "", &BitmapFont1);
  HUDText2 = Hud(root, "HUDText2", {.position = {50, 100}, .scale = {1.5f, 1.5f}}, "MELVOR ZARVEN 3D", &BitmapFont1);
  hiscore1 = Hud(root, "hiscore1", {.position = {0, 200}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore2 = Hud(root, "hiscore2", {.position = {0, 250}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore3 = Hud(root, "hiscore3", {.position = {0, 300}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore4 = Hud(root, "hiscore4", {.position = {0, 350}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore5 = Hud(root, "hiscore5", {.position = {0, 400}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore6 = Hud(root, "hiscore6", {.position = {0, 450}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore7 = Hud(root, "hiscore7", {.position = {0, 500}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore8 = Hud(root, "hiscore8", {.position = {0, 550}, .scale = {1, 1}}, "", &BitmapFont1);
  hiscore9 = Hud(root, "hiscore9", {.position = {0, 600}, .scale = {1, 1}}, "", &BitmapFont1);
}

void TForm1Components::DescribeView() {
  GLSceneViewer1.Camera = GLCamera1;
  GLSceneViewer1.BackgroundColor = {192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 1};  // clSilver
  GLSceneViewer1.FogEnable = true;
  GLSceneViewer1.FogEnvironment.FogColor = {1, 1, 1, 1};
  GLSceneViewer1.FogEnvironment.FogStart = 300;
  GLSceneViewer1.FogEnvironment.FogEnd = 500;
  GLSceneViewer1.FaceCulling = true;
  GLSceneViewer1.Lighting = true;
}

std::array<THUDText*, 9> TForm1Components::HiscoreLines() const {
  return {hiscore1, hiscore2, hiscore3, hiscore4, hiscore5, hiscore6, hiscore7, hiscore8, hiscore9};
}

}  // namespace zarven::scene
