// The 3D pass on the sample table: what lands where, what hides, what it costs in draw calls, and
// what its statistics count.
#include "engine/render/gl/Renderer3D.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/content/TableMaterials.h"
#include "gui/support/GuiFixture.h"
#include "support/SampleTable.h"

namespace bt::test {
namespace {

// Shoot renders a scene and returns its picture, and lastStats then holds the counts for that
// shot, so a test reads the numbers it wants before shooting again.
class Renderer3DTest : public GuiTest {};

TEST_F(Renderer3DTest, SampleTableShowsFeltAndGoldWhereTheyLie) {
    BareScene s;
    const SampleTable table = BuildSampleTable(s.scene);
    s.Frames(3);
    const gl::RgbaImage image = Shoot(s.scene);
    Keep(image, "sample_table");

    // A wrong or blank frame could still pass a few single-pixel checks, so this samples every
    // seventh pixel both ways and counts distinct colours. Each channel keeps its top five bits,
    // which merges near-equal shades: (255, 128, 0) becomes 31, 16, 0 and packs to 31 * 1024 + 16
    // * 32 = 32256.
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const glm::u8vec4 c = image.At(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly flat";

    const glm::u8vec4 coin = PixelAt(image, s.scene, table.probeCoinTop);
    EXPECT_TRUE(LooksGold(coin)) << Describe(coin);
    const glm::u8vec4 felt = PixelAt(image, s.scene, table.bareBed);
    EXPECT_TRUE(LooksFelt(felt)) << Describe(felt);
    // This counts renderers whose material carries the coin tag, not pixels, so coins hidden
    // behind others may still add to it.
    EXPECT_GE(lastStats.Tagged(game::kCoinMaterialTag), 200);
}

// What the camera picks at a pixel is what the renderer drew there: coins dropped where rays
// from a few screen points meet the bed show up gold at exactly those points.
TEST_F(Renderer3DTest, CoinsAppearWhereScreenRaysMeetTheBed) {
    BareScene s;
    SampleTableOptions options;
    // The bed starts bare, so gold at a checked point can only come from a coin placed below.
    options.coins = 0;
    options.bonusCoins = false;
    const SampleTable table = BuildSampleTable(s.scene, options);
    Camera* camera = Camera::Main(s.scene);
    const glm::ivec2 size = window().PixelSize();
    // The rays are asked for in window pixels, so the camera must know that size before the first
    // ScreenPointToRay.
    camera->SetScreenSize(size.x, size.y);
    const glm::vec2 points[] = {{0.30f, 0.25f}, {0.72f, 0.30f}, {0.50f, 0.45f}, {0.25f, 0.55f}};
    GameObject& coins = *s.scene.Get(table.coinRoot);
    for (glm::vec2 f : points) {
        const Ray ray = camera->ScreenPointToRay(f * glm::vec2(size));
        // Solves origin.y + t * direction.y = 0.15 for t. From a height of 12 with direction.y at
        // -0.5, t is (0.15 - 12) / -0.5 = 23.7. The ray must slope downwards: a level one would
        // divide by zero.
        const float t = (0.15f - ray.origin.y) / ray.direction.y;  // the coin's top face
        GameObject& coin = s.scene.CreateObject("Picked", &coins);
        // The cylinder is placed by its centre, so it goes half its 0.15 thickness below the hit
        // point and spans heights 0 to 0.15. The hit point is in world space but is stored as a
        // local position, which agrees only while the coin root has no offset, turn or scale.
        coin.transform().localPosition = ray.origin + ray.direction * t - glm::vec3(0, 0.075f, 0);
        // The cylinder's thickness runs along its local z, so a quarter turn about x lays the coin
        // flat with its face up.
        coin.transform().SetLocalEulerAngles({-90, 0, 0});
        auto& r = coin.AddComponent<MeshRenderer>();
        r.shape = MeshShape::Cylinder;
        r.size = {1.5f, 1.5f, 0.15f};
        r.material = "coin_normal";
    }
    const gl::RgbaImage image = Shoot(s.scene);
    Keep(image, "picked_coins");
    for (glm::vec2 f : points) {
        const glm::u8vec4 c = ScreenPixel(image, f * glm::vec2(size));
        EXPECT_TRUE(LooksGold(c)) << "at " << f.x << ", " << f.y << ": " << Describe(c);
    }
}

TEST_F(Renderer3DTest, AHiddenCoinLeavesTheFeltShowing) {
    // The hide functions are plain function pointers, so a new case must be a lambda that captures
    // nothing.
    const struct {
        const char* how;
        void (*hide)(GameObject&);
    } cases[] = {
        {"renderer invisible", [](GameObject& o) { o.GetComponent<MeshRenderer>()->visible = false; }},
        {"renderer disabled", [](GameObject& o) { o.GetComponent<MeshRenderer>()->enabled = false; }},
        {"object inactive", [](GameObject& o) { o.SetActive(false); }},
        {"parent inactive", [](GameObject& o) { o.Parent()->SetActive(false); }},
        {"tint faded out", [](GameObject& o) { o.GetComponent<MeshRenderer>()->tint.a = 0.0f; }},
    };
    for (const auto& c : cases) {
        // Each case builds its own scene, because hiding is never undone; a parent switched off
        // would otherwise also hide the coin in the next case.
        BareScene s;
        const SampleTable table = BuildSampleTable(s.scene);
        c.hide(*s.scene.Get(table.probeCoin));
        const gl::RgbaImage image = Shoot(s.scene);
        // Looks 0.15 below the coin's top, at the bed it covered. The camera sees the table at an
        // angle, so the point of the top face itself would project to a different spot on the
        // felt.
        const glm::u8vec4 under = PixelAt(image, s.scene, table.probeCoinTop - glm::vec3(0, 0.15f, 0));
        EXPECT_FALSE(LooksGold(under)) << c.how << ": " << Describe(under);
        EXPECT_TRUE(LooksFelt(under)) << c.how << ": " << Describe(under);
    }
}

TEST_F(Renderer3DTest, DrawCallsStayFlatAsCoinsGrow) {
    int drawCalls = -1;
    for (int coins : {20, 200, 1000}) {
        BareScene s;
        SampleTableOptions options;
        options.coins = coins;
        // Without bonus coins the coin tag's count can be compared with the requested number
        // exactly.
        options.bonusCoins = false;
        BuildSampleTable(s.scene, options);
        Shoot(s.scene);
        // Proves that every coin was really drawn; otherwise a renderer that dropped the extra
        // ones would also show a flat draw call count.
        EXPECT_EQ(lastStats.Tagged(game::kCoinMaterialTag), coins);
        // The 20-coin run sets the baseline, -1 meaning none yet, and the runs with 200 and 1000
        // must match it.
        if (drawCalls < 0) drawCalls = lastStats.drawCalls;
        EXPECT_EQ(lastStats.drawCalls, drawCalls) << coins << " coins";
    }
    EXPECT_LT(drawCalls, 30);
}

TEST_F(Renderer3DTest, DrawnRenderersAreCountedByTheirMaterialsTag) {
    MaterialTable table;
    MaterialLook alpha, beta;
    alpha.tag = "alpha";
    beta.tag = "beta";
    table.Add("a1", alpha);
    table.Add("a2", alpha);
    table.Add("b", beta);
    table.Add("plain", MaterialLook{});
    // Replaces the window's material table for this one shot; the game's own table goes back in
    // straight after it.
    window().SetMaterials(table);
    BareScene s;
    s.scene.CreateObject("Camera").AddComponent<Camera>();
    const std::pair<const char*, int> made[] = {{"a1", 3}, {"a2", 2}, {"b", 1}, {"plain", 4}};
    for (const auto& [material, count] : made)
        for (int i = 0; i < count; ++i) {
            GameObject& o = s.scene.CreateObject(material);
            // Objects with the same index share a position across materials, so many overlap. The
            // expected totals still include them, as the statistics count renderers drawn and not
            // what stays visible.
            o.transform().localPosition = {static_cast<float>(i) - 2.0f, 0, 10};
            o.AddComponent<MeshRenderer>().material = material;
        }
    s.scene.FindAll("a1")[0]->GetComponent<MeshRenderer>()->visible = false;  // not drawn, not counted
    Shoot(s.scene);
    window().SetMaterials(game::TableMaterials());
    // Ten renderers were made, 3 + 2 + 1 + 4, and one a1 is hidden, leaving 9. Alpha joins two
    // materials: 2 from a1 and 2 from a2.
    EXPECT_EQ(lastStats.instances, 9);
    EXPECT_EQ(lastStats.Tagged("alpha"), 4);
    EXPECT_EQ(lastStats.Tagged("beta"), 1);
    // Four untagged renderers were drawn, yet they count only as instances and get no entry under
    // the empty tag, hence just two entries below.
    EXPECT_EQ(lastStats.Tagged(""), 0);
    EXPECT_EQ(lastStats.Tagged("coin"), 0) << "the game's tags mean nothing to another table";
    EXPECT_EQ(lastStats.tagged.size(), 2u);
}

TEST_F(Renderer3DTest, UnknownMaterialsAreGreyAndWarnedOnce) {
    BareScene s;
    GameObject& cam = s.scene.CreateObject("Camera");
    cam.AddComponent<Camera>();
    GameObject& wall = s.scene.CreateObject("Wall");
    wall.transform().localPosition = {0, 0, 10};
    auto& r = wall.AddComponent<MeshRenderer>();
    r.size = {40, 40, 1};
    r.material = "mystery_paint";
    // The log may already hold lines from earlier, so only entries added from here on are
    // searched.
    const size_t before = windowLog().Entries().size();
    const gl::RgbaImage image = Shoot(s.scene);
    // The second shot meets the same unknown material again, which is what shows that the warning
    // is not repeated each frame.
    Shoot(s.scene);
    const glm::u8vec4 c = ScreenPixel(image, glm::vec2(window().PixelSize()) * 0.5f);
    EXPECT_TRUE(LooksGrey(c)) << Describe(c);
    size_t warnings = 0;
    for (size_t i = before; i < windowLog().Entries().size(); ++i)
        if (windowLog().Entries()[i].text.find("mystery_paint") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(Renderer3DTest, TintColoursAndFadesTheMaterial) {
    BareScene s;
    GameObject& cam = s.scene.CreateObject("Camera");
    cam.AddComponent<Camera>();
    GameObject& wall = s.scene.CreateObject("Wall");
    wall.transform().localPosition = {0, 0, 10};
    auto& r = wall.AddComponent<MeshRenderer>();
    r.size = {40, 40, 1};
    const glm::vec2 centre = glm::vec2(window().PixelSize()) * 0.5f;
    r.tint = {1, 0.1f, 0.1f, 1};
    const glm::u8vec4 red = ScreenPixel(Shoot(s.scene), centre);
    EXPECT_GT(red.r, 2 * red.g) << Describe(red);
    EXPECT_GT(red.r, 2 * red.b) << Describe(red);
    r.tint.a = 0.5f;
    const glm::u8vec4 faded = ScreenPixel(Shoot(s.scene), centre);
    // With the wall gone, the third shot gives the colour behind it, the other end of the blend.
    r.visible = false;
    const glm::u8vec4 behind = ScreenPixel(Shoot(s.scene), centre);
    // Half faded lies between the wall and what is behind it, apart from both.
    for (int c = 0; c < 3; ++c) {
        // The blend may stray 4 levels outside the two ends: between 200 and 40 anything from 36
        // to 204 passes. The sums are done in int, so values near 255 do not wrap round.
        EXPECT_GE(faded[c] + 4, std::min(red[c], behind[c])) << Describe(faded) << " channel " << c;
        EXPECT_LE(faded[c], std::max(red[c], behind[c]) + 4) << Describe(faded) << " channel " << c;
    }
    // The range check alone would accept a picture equal to either end, so the faded colour must
    // also differ clearly from both.
    EXPECT_GT(glm::distance(glm::vec3(faded), glm::vec3(red)), 20.0f);
    EXPECT_GT(glm::distance(glm::vec3(faded), glm::vec3(behind)), 20.0f);
}

// The backdrop goes in after the table, only where nothing covers the far plane: with the camera
// turned to face away from the table, the whole picture is the backdrop a camera-less frame shows.
TEST_F(Renderer3DTest, TheBackdropFillsWhatNothingCovers) {
    BareScene s;
    const SampleTable table = BuildSampleTable(s.scene);
    // Taken before the camera is moved, as the later shots no longer show the table.
    const gl::RgbaImage withTable = Shoot(s.scene);
    GameObject& camera = *s.scene.Get(table.camera);
    camera.transform().SetPosition({0.0f, 60.0f, 0.0f});
    camera.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // straight up, away from everything
    const gl::RgbaImage away = Shoot(s.scene);
    camera.SetActive(false);
    const gl::RgbaImage none = Shoot(s.scene);
    const glm::vec2 size(window().PixelSize());
    for (glm::vec2 f : {glm::vec2(0.5f, 0.78f), glm::vec2(0.1f, 0.9f), glm::vec2(0.5f, 0.5f), glm::vec2(0.9f, 0.1f)}) {
        const glm::u8vec4 a = ScreenPixel(away, f * size), n = ScreenPixel(none, f * size);
        EXPECT_LE(glm::distance(glm::vec3(a), glm::vec3(n)), 2.0f) << f.x << "," << f.y << ": " << Describe(a);
    }
    // Two blank frames would agree with each other as well, so the backdrop must have some
    // brightness of its own here.
    EXPECT_GT(ScreenPixel(none, glm::vec2(0.5f, 0.78f) * size).r, 20) << "the backdrop is not the clear colour";
    EXPECT_GT(glm::distance(glm::vec3(ScreenPixel(withTable, size * 0.5f)), glm::vec3(ScreenPixel(none, size * 0.5f))),
              20.0f)
        << "the table covers the backdrop";
}

TEST_F(Renderer3DTest, WithoutACameraOnlyTheCabinetBackdropIsDrawn) {
    BareScene s;
    s.scene.Get(BuildSampleTable(s.scene).camera)->SetActive(false);
    const gl::RgbaImage image = Shoot(s.scene);
    // The table's renderers are still active in the scene, but without a camera none of them is
    // drawn; the single draw call is the backdrop.
    EXPECT_EQ(lastStats.instances, 0);
    EXPECT_EQ(lastStats.drawCalls, 1);
    EXPECT_FALSE(LooksGold(ScreenPixel(image, glm::vec2(window().PixelSize()) * 0.5f)));
}

}  // namespace
}  // namespace bt::test
