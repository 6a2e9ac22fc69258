// A picture drawn about its centre: a smaller scale keeps it centred on its full-size rectangle,
// and its object's turn about the depth axis turns the picture on screen the same way.
#include "game/screen/UIPivotTexture.h"

#include <glm/gtc/quaternion.hpp>

#include "game/screen/ScreenFixture.h"
#include "game/screen/UIBase.h"

namespace bt::test {
namespace {

class PivotTexture : public ScreenFixture {
protected:
    game::UIPivotTexture& Glow() {
        MakeManager();
        game::UIPivotTexture& e = Make<game::UIPivotTexture>("Glow", {100, -200, 5}, [](game::UIPivotTexture& p) {
            p.rectIdentification = game::RectIdentification::Manual;
            p.UI_Data->ManualSize = {200, 100};
            p.UI_Data->Image = {"glow", {400, 400}};
        });
        e.gameObject().tag = game::kInfoPopupsTag;
        return e;
    }
};

TEST_F(PivotTexture, ShrinksAboutItsCentre) {
    game::UIPivotTexture& glow = Glow();
    glow.transform().localScale = {0.5f, 0.5f, 1.0f};
    Frame();
    const GuiRect r = glow.RectElement;
    EXPECT_NEAR(r.x, 150.0f, 1e-3f);
    EXPECT_NEAR(r.y, 225.0f, 1e-3f);
    EXPECT_NEAR(r.width, 100.0f, 1e-3f);
    EXPECT_NEAR(r.height, 50.0f, 1e-3f);
    ASSERT_EQ(gui.DrawList().size(), 1u);
    EXPECT_EQ(gui.DrawList()[0].picture, "glow");
    EXPECT_EQ(gui.DrawList()[0].guiMatrix, glm::mat3(1.0f)) << "unturned";
}

TEST_F(PivotTexture, TurnsWithItsObjectAboutItsCentre) {
    game::UIPivotTexture& rays = Glow();
    rays.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    Frame();
    ASSERT_EQ(gui.DrawList().size(), 1u);
    const UiDrawItem& item = gui.DrawList()[0];
    // In the draw list's frame (y up), the rectangle's centre stays and its right edge turns up.
    const glm::vec2 centre = item.rect.Center();
    auto apply = [&](glm::vec2 p) { return glm::vec2(item.guiMatrix * glm::vec3(p, 1.0f)); };
    const glm::vec2 c = apply(centre), right = apply(centre + glm::vec2(100, 0));
    EXPECT_NEAR(c.x, centre.x, 1e-3f);
    EXPECT_NEAR(c.y, centre.y, 1e-3f);
    EXPECT_NEAR(right.x, centre.x, 1e-3f);
    EXPECT_NEAR(right.y, centre.y + 100.0f, 1e-3f);
}

}  // namespace
}  // namespace bt::test
