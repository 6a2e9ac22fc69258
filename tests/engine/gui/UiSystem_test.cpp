// Pointer hits, clicks, press by name, scene-bound handlers and the draw list of the retained UI.
#include "engine/gui/UiSystem.h"

#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Behaviour.h"

namespace bt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the game's panel switcher: tells buttons apart by the sender's name.
class PanelSwitcher : public Cloneable<PanelSwitcher, Behaviour> {
public:
    std::vector<std::string> got;
    // Runs inside the handler, so a test can change the scene halfway through a click.
    std::function<void(GameObject&)> then;
    // Matches the handler name from a binding against this table. A name not listed, such as
    // "Nope" further down, ends up in the log as a missing handler.
    bool OnUiEvent(std::string_view h, GameObject& sender) override {
        return DispatchUiEvent(
            *this, h, sender, {{"MenuPanelButtons", &PanelSwitcher::MenuPanelButtons}, {"Boom", &PanelSwitcher::Boom}});
    }
    // Stores a copy of the name before calling the hook, since the hook may destroy the sender.
    void MenuPanelButtons(GameObject& b) {
        got.push_back(b.name);
        if (then) then(b);
    }
    // Throws so that a test can see the exception logged and the bindings after it still run.
    void Boom(GameObject&) { throw std::runtime_error("boom"); }
};

class UiSystemTest : public test::UiFixture {
protected:
    // The switcher has no canvas or graphic: bindings reach it through its object reference, not
    // through the pointer.
    PanelSwitcher& MakeSwitcher() { return s.scene.CreateObject("Switcher").AddComponent<PanelSwitcher>(); }
};

// The buttons overlap from (200, 150) to (300, 200). The first point lies in that area and the
// second only in A, so B wins by order and not by hiding A altogether.
TEST_F(UiSystemTest, LaterSiblingIsOnTopOfAnEarlierOne) {
    GameObject& canvas = MakeCanvas("Canvas");
    Button& a = MakeButton("A", canvas, {{100, 100}, {300, 200}});
    Button& b = MakeButton("B", canvas, {{200, 150}, {400, 250}});
    EXPECT_EQ(ui.ButtonAt({250, 175}), &b);
    EXPECT_EQ(ui.ButtonAt({120, 120}), &a);
    Tap({250, 175});
    Tap({120, 120});
    EXPECT_THAT(clicks, ElementsAre("B", "A"));
}

TEST_F(UiSystemTest, CanvasSortingOrderBeatsCreationOrder) {
    const UiRect r{{100, 100}, {300, 200}};
    GameObject& top = MakeCanvas("Top", 5);
    MakeButton("T", top, r);
    GameObject& low = MakeCanvas("Low", 0);
    MakeButton("L", low, r);
    GameObject& inlineCanvas = MakeCanvas("Inline", 99, &low);  // draws with its parent: order ignored
    MakeButton("I", inlineCanvas, r);
    Tap({150, 150});
    GameObject& layered = MakeCanvas("Layered", 9, &low);
    // With the override, a nested canvas is sorted by its own order: 9 beats Top's 5, so the
    // second tap goes to N.
    layered.GetComponent<Canvas>()->overrideSorting = true;
    MakeButton("N", layered, r);
    Tap({150, 150});
    EXPECT_THAT(clicks, ElementsAre("T", "N"));
}

// The first tap lands on the icon, which spans (110, 110) to (140, 140) on screen, two levels
// below the button. The second misses the icon and lands on the label, one level below. Both have
// to climb through the parents to reach Shop.
TEST_F(UiSystemTest, HitOnALabelGoesToTheButtonUnderIt) {
    GameObject& canvas = MakeCanvas("Canvas");
    Button& b = MakeButton("Shop", canvas, {{100, 100}, {300, 200}});
    GameObject& label = MakeBox("Label", b.gameObject(), {{0, 0}, {200, 100}}, false);
    label.AddComponent<Text>().text = "Shop";
    GameObject& icon = MakeBox("Icon", label, {{10, 10}, {40, 40}});
    // HitTest gives the topmost graphic itself, before the climb to a button.
    EXPECT_EQ(ui.HitTest({120, 120}), icon.GetComponent<Graphic>());
    Tap({120, 120});
    Tap({250, 150});
    EXPECT_THAT(clicks, ElementsAre("Shop", "Shop"));
}

// Two buttons of equal size lie on separate canvases, and each case changes the upper one before a
// single tap. A button that is disabled or not interactable still blocks the one below as long as
// its image takes hits; once the image is gone from hit testing, the tap goes through.
TEST_F(UiSystemTest, ButtonsThatDoNotTakePartAreSkipped) {
    const struct {
        const char* name;
        std::function<void(test::BareScene&, Button& top)> change;
        std::vector<std::string> clicks;
        // Whether some graphic is under the pointer, regardless of whether a click came of it.
        bool overUi;
    } cases[] = {
        {"shown top", [](test::BareScene&, Button&) {}, {"Top"}, true},
        {"top not interactable still covers", [](test::BareScene&, Button& t) { t.interactable = false; }, {}, true},
        {"top's button switched off", [](test::BareScene&, Button& t) { t.SetEnabled(false); }, {}, true},
        {"top hidden", [](test::BareScene&, Button& t) { t.gameObject().SetActive(false); }, {"Below"}, true},
        {"top lets taps through",
         [](test::BareScene&, Button& t) { t.gameObject().GetComponent<Image>()->raycastTarget = false; },
         {"Below"},
         true},
        {"top image switched off",
         [](test::BareScene&, Button& t) { t.gameObject().GetComponent<Image>()->SetEnabled(false); },
         {"Below"},
         true},
        {"top destroyed", [](test::BareScene& bs, Button& t) { bs.scene.Destroy(t.gameObject()); }, {"Below"}, true},
        {"top's canvas switched off",
         [](test::BareScene&, Button& t) { t.gameObject().Parent()->GetComponent<Canvas>()->SetEnabled(false); },
         {"Below"},
         true},
        {"everything hidden",
         [](test::BareScene& bs, Button& t) {
             // Hiding Top alone would leave Below under the pointer, so its canvas is hidden too.
             t.gameObject().SetActive(false);
             bs.scene.Find("Base")->SetActive(false);
         },
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BareScene bs;
        UiSystem sys(bs.scene);
        std::vector<std::string> got;
        // Each case needs a fresh scene of its own, so this one is built by hand.
        GameObject& base = bs.scene.CreateObject("Base");
        base.AddComponent<Canvas>();
        GameObject& overlay = bs.scene.CreateObject("Overlay");
        overlay.AddComponent<Canvas>().sortingOrder = 1;
        // Anchors keep their defaults, so both buttons are centred on their canvases and cover
        // each other exactly.
        auto build = [&](const char* name, GameObject& canvas) -> Button& {
            GameObject& o = bs.scene.CreateObject(name, &canvas);
            auto& rt = o.AddComponent<RectTransform>();
            rt.sizeDelta = {200, 100};
            o.AddComponent<Image>();
            Button& b = o.AddComponent<Button>();
            // The list belongs to this pass of the loop, so clicks from one case cannot show up in
            // the next.
            b.AddListener([&got](GameObject& g) { got.push_back(g.name); });
            return b;
        };
        build("Below", base);
        Button& top = build("Top", overlay);
        // No frame ends between the change and the tap, so the destroyed case also shows that an
        // object merely marked for destruction no longer takes hits.
        c.change(bs, top);
        // Down and up come in the same frame at the centre of a 640 x 1136 screen, where both
        // buttons lie.
        sys.ProcessPointer({true, false, true, {320, 568}});
        EXPECT_EQ(got, c.clicks);
        EXPECT_EQ(sys.PointerOverUi(), c.overUi);
    }
}

TEST_F(UiSystemTest, AButtonShownUnderAStillPointerTakesItsPress) {
    GameObject& canvas = MakeCanvas("Canvas");
    const glm::vec2 p{150, 150};
    // Gives the system a frame at this spot with nothing there. If it kept that result while the
    // pointer stood still, the button made next would miss its press.
    Pointer(false, false, false, p);
    EXPECT_FALSE(ui.PointerOverUi());
    MakeButton("A", canvas, {{100, 100}, {200, 200}});
    Pointer(false, false, false, p);  // the pointer has not moved
    Tap(p);
    EXPECT_TRUE(ui.PointerOverUi());
    EXPECT_TRUE(ui.ConsumedThisFrame());
    EXPECT_THAT(clicks, ElementsAre("A"));
}

// A press is remembered by the button it began on, and a click needs the release over that same
// button. Leaving it in between does no harm, but a frame with neither held nor up set drops the
// press, so a later up finds nothing to complete.
TEST_F(UiSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, {{100, 100}, {200, 200}});
    MakeButton("B", canvas, {{300, 100}, {400, 200}});
    const glm::vec2 onA{150, 150}, onB{350, 150}, off{50, 50};
    // The fields are down, held, up and position; a tap within one frame sets down and up
    // together.
    const PointerState idle{false, false, false, off};
    const struct {
        const char* name;
        std::vector<PointerState> frames;
        std::vector<std::string> clicks;
    } cases[] = {
        {"down, hold, up on A",
         {{true, true, false, onA}, {false, true, false, onA}, {false, false, true, onA}},
         {"A"}},
        {"down and up in one frame", {{true, false, true, onA}}, {"A"}},
        {"down on A, up on B", {{true, true, false, onA}, {false, false, true, onB}}, {}},
        {"down on B, dragged to A",
         {{true, true, false, onB}, {false, true, false, onA}, {false, false, true, onA}},
         {}},
        {"down off the UI, up on A", {{true, true, false, off}, {false, false, true, onA}}, {}},
        {"dragged off A and back",
         {{true, true, false, onA}, {false, true, false, off}, {false, true, false, onA}, {false, false, true, onA}},
         {"A"}},
        {"release never seen, then an up",
         {{true, true, false, onA}, {false, false, false, onA}, {false, false, true, onA}},
         {}},
        {"an up without a down", {{false, false, true, onA}}, {}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        // The cases share one UI system, so this frame ends a press the previous case may have
        // left open.
        ui.ProcessPointer(idle);
        for (const PointerState& f : c.frames) ui.ProcessPointer(f);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(UiSystemTest, ButtonStateFollowsThePointer) {
    GameObject& canvas = MakeCanvas("Canvas");
    Button& a = MakeButton("A", canvas, {{100, 100}, {200, 200}});
    Pointer(false, false, false, {150, 150});
    EXPECT_EQ(ui.StateOf(a), ButtonState::Highlighted);
    Pointer(true, true, false, {150, 150});
    EXPECT_EQ(ui.StateOf(a), ButtonState::Pressed);
    // Still held, but shown as Normal because the pointer is elsewhere; the press itself is kept,
    // as the drag cases above show.
    Pointer(false, true, false, {50, 50});
    EXPECT_EQ(ui.StateOf(a), ButtonState::Normal) << "dragged off";
    Pointer(false, true, false, {150, 150});
    a.interactable = false;
    // No pointer frame comes between the change and this check, so the state has to be worked out
    // from the button when asked for.
    EXPECT_EQ(ui.StateOf(a), ButtonState::Disabled);
    Pointer(false, false, true, {150, 150});
    EXPECT_THAT(clicks, IsEmpty()) << "switched off while held: the release does not click";
}

// Being over the UI depends on where the pointer is now, while consuming depends on where the
// press began. The two differ once a press is dragged across the edge, in either direction.
TEST_F(UiSystemTest, PointerTakenByTheUiIsReportedSoTheTableIgnoresIt) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, {{100, 100}, {200, 200}});
    MakeBox("Backdrop", canvas, {{0, 800}, {640, 1136}});  // a picture, no button
    const glm::vec2 onA{150, 150}, table{320, 500}, backdrop{320, 900};
    const struct {
        PointerState pointer;
        // over is for the frame's position alone; consumed is for the press in progress, including
        // the frame it is released in.
        bool over, consumed;
    } frames[] = {
        {{true, true, false, onA}, true, true},
        {{false, true, false, table}, false, true},  // a press that began on the UI stays the UI's
        {{false, false, true, table}, false, true},
        {{false, false, false, onA}, true, false},  // hovering takes nothing
        {{true, true, false, table}, false, false},
        {{false, false, true, onA}, true, false},  // a table press ending on a button stays the table's
        {{true, false, true, backdrop}, true, true},
        {{false, false, false, table}, false, false},
    };
    // The order matters: frames 1 and 2 continue the press begun on A in frame 0, and frame 5
    // releases the press begun on the table in frame 4.
    for (size_t i = 0; i < std::size(frames); ++i) {
        ui.ProcessPointer(frames[i].pointer);
        EXPECT_EQ(ui.PointerOverUi(), frames[i].over) << "frame " << i;
        EXPECT_EQ(ui.ConsumedThisFrame(), frames[i].consumed) << "frame " << i;
    }
    // A's press was released over the table, the release on A belonged to a table press, and the
    // backdrop has no button.
    EXPECT_THAT(clicks, IsEmpty());
}

// Both back buttons share a name and a place, and the prize panel was created first. Hiding that
// panel moves the press on to the menu's button, and switching that one off leaves no candidate.
TEST_F(UiSystemTest, PressClicksTheFirstShownInteractableButtonOfThatName) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& prizes = MakeBox("PrizePanel", canvas, {{0, 0}, {640, 1136}}, false);
    GameObject& menu = MakeBox("MenuPanel", canvas, {{0, 0}, {640, 1136}}, false);
    Button& prizeBack = MakeButton("BackButton", prizes, {{0, 0}, {100, 100}});
    Button& menuBack = MakeButton("BackButton", menu, {{0, 0}, {100, 100}});
    MakeButton("Mute", menu, {{0, 0}, {100, 100}}).interactable = false;
    GameObject& loose = s.scene.CreateObject("Help");  // a button under no canvas is never shown
    loose.AddComponent<Image>();
    // Notes a different word from the button's name, so a click that got through here would stand
    // out in the list.
    loose.AddComponent<Button>().AddListener([this](GameObject&) { clicks.push_back("loose"); });

    EXPECT_TRUE(ui.Press("BackButton"));
    prizes.SetActive(false);
    EXPECT_TRUE(ui.Press("BackButton"));
    menuBack.interactable = false;
    // The clicks hold only names, so this is what shows that the second press did not go to the
    // hidden button: with that still a candidate, the call would succeed.
    EXPECT_FALSE(ui.Press("BackButton"));
    EXPECT_FALSE(ui.Press("Mute"));
    EXPECT_FALSE(ui.Press("Help"));
    EXPECT_FALSE(ui.Press("backbutton")) << "names match exactly";
    EXPECT_THAT(clicks, ElementsAre("BackButton", "BackButton"));
    (void)prizeBack;
}

TEST_F(UiSystemTest, BindingsCallTheTargetsHandlerWithThePressedButton) {
    PanelSwitcher& switcher = MakeSwitcher();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& fb = MakeButton("2.Facebook", canvas, {{0, 0}, {100, 100}});
    Button& notif = MakeButton("5.Notification", canvas, {{100, 0}, {200, 100}});
    // A binding holds the target's reference and a handler name, both looked up at click time; the
    // listener MakeButton adds is a separate callback.
    for (Button* b : {&fb, &notif}) b->onClick.push_back({switcher.gameObject().Ref(), "MenuPanelButtons"});
    ASSERT_TRUE(ui.Press("5.Notification"));
    // Lands on 2.Facebook, so the bindings are exercised both by name and by pointer.
    Tap({50, 50});
    EXPECT_THAT(switcher.got, ElementsAre("5.Notification", "2.Facebook"));
    EXPECT_THAT(clicks, ElementsAre("5.Notification", "2.Facebook")) << "listeners run after the bindings";
    EXPECT_TRUE(s.log.Entries().empty());
}

TEST_F(UiSystemTest, BrokenBindingsAreLoggedAndTheRestStillRun) {
    PanelSwitcher& switcher = MakeSwitcher();
    GameObject& gone = s.scene.CreateObject("Gone");
    // Taken while the object exists, so the binding below has a reference that once was valid.
    const ObjectRef goneRef = gone.Ref();
    s.scene.Destroy(gone);
    // Destroy only marks the object; the end of the frame removes it, after which the reference no
    // longer finds it.
    s.scene.EndOfFrame();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& b = MakeButton("OK", canvas, {{0, 0}, {100, 100}});
    const ObjectRef target = switcher.gameObject().Ref();
    // Three failures of different kinds come first, and the working binding last, so its result
    // shows that none of them stopped the rest.
    b.onClick = {{goneRef, "MenuPanelButtons"}, {target, "Nope"}, {target, "Boom"}, {target, "MenuPanelButtons"}};
    // Finding and clicking the button counts as success, whatever its bindings do.
    EXPECT_TRUE(ui.Press("OK"));
    EXPECT_TRUE(s.log.Contains("Button OK: the target of MenuPanelButtons is gone"));
    EXPECT_TRUE(s.log.Contains("Button OK: Switcher has no handler Nope"));
    EXPECT_TRUE(s.log.Contains("PanelSwitcher.Boom: boom"));
    EXPECT_EQ(s.log.Entries().size(), 3u) << "a handler that threw is not also reported missing";
    EXPECT_THAT(switcher.got, ElementsAre("OK"));
    EXPECT_THAT(clicks, ElementsAre("OK"));
}

// The handler hides the panel it was called from, destroys the sender and a sibling, and extends
// the very lists being worked through. The click must finish with what it started with: one
// handler call and one listener call.
TEST_F(UiSystemTest, HandlerHidingItsPanelAndDestroyingButtonsMidClickIsSafe) {
    PanelSwitcher& switcher = MakeSwitcher();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeBox("MenuPanel", canvas, {{0, 0}, {640, 1136}});
    Button& other = MakeButton("Other", panel, {{0, 0}, {100, 100}});
    // Same rectangle as Other but created later, so this one is on top and takes the press.
    Button& back = MakeButton("BackButton", panel, {{0, 0}, {100, 100}});
    GameObject& play = MakeButton("Play", canvas, {{0, 0}, {100, 100}}).gameObject();
    // Hidden so that the first click cannot reach it, although it comes after the panel and would
    // lie on top.
    play.SetActive(false);
    const ObjectRef target = switcher.gameObject().Ref();
    int extra = 0;
    switcher.then = [&](GameObject& sender) {
        panel.SetActive(false);
        play.SetActive(true);
        s.scene.Destroy(sender);
        s.scene.Destroy(other.gameObject());
        // Appending may move the list's storage, so the click in progress cannot hold on to
        // positions inside the live list.
        back.onClick.push_back({target, "MenuPanelButtons"});  // joins from the next click on
        back.AddListener([&](GameObject&) { ++extra; });
    };
    back.onClick = {{target, "MenuPanelButtons"}};
    // Press and release are separate frames, and the handler runs in the second.
    Pointer(true, true, false, {50, 50});
    Pointer(false, false, true, {50, 50});
    EXPECT_THAT(switcher.got, ElementsAre("BackButton"));
    EXPECT_THAT(clicks, ElementsAre("BackButton")) << "the sender stays usable until the end of the frame";
    EXPECT_EQ(extra, 0);
    // Both buttons are marked for destruction and their panel is hidden, so they are out of reach
    // even before the frame ends.
    EXPECT_FALSE(ui.Press("BackButton"));
    EXPECT_FALSE(ui.Press("Other"));
    // Removes the marked objects, so the references other and back must not be used from here on.
    s.Frame();
    // The same spot now belongs to Play, which the handler showed.
    Tap({50, 50});
    EXPECT_THAT(clicks, ElementsAre("BackButton", "Play"));
    EXPECT_TRUE(s.log.Entries().empty());
}

// Bindings are data and are copied with the component, still pointing at the switcher outside the
// copied object. Listeners are callbacks added by code, and the copy starts without them.
TEST_F(UiSystemTest, CopiedButtonKeepsItsBindingsButNotItsListeners) {
    PanelSwitcher& switcher = MakeSwitcher();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& pack = MakeButton("120Button", canvas, {{0, 0}, {100, 100}});
    pack.onClick.push_back({switcher.gameObject().Ref(), "MenuPanelButtons"});
    GameObject& copy = s.scene.Instantiate(pack.gameObject(), glm::vec3(0), glm::quat(1, 0, 0, 0), &canvas);
    // Both buttons would otherwise share a name, and the press could find the original.
    copy.name = "450Button";
    ASSERT_TRUE(ui.Press("450Button"));
    EXPECT_THAT(switcher.got, ElementsAre("450Button"));
    EXPECT_THAT(clicks, IsEmpty());
}

// Flattens the draw list to one word per item; the prefix keeps a text apart from a picture of the
// same name.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.kind == UiDrawKind::Image ? i.picture : "text:" + i.text);
    return out;
}

TEST_F(UiSystemTest, DrawListRunsCanvasByCanvasThenDepthFirst) {
    // Created first but sorted after Low, so its box has to come late in the list.
    GameObject& high = MakeCanvas("High", 1);
    MakeBox("h", high, {{0, 0}, {10, 10}});
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& panel = MakeBox("panel", low, {{0, 0}, {100, 100}});
    panel.AddComponent<Text>().text = "title";  // after the panel's picture: same object, later component
    GameObject& first = MakeBox("first", panel, {{0, 0}, {10, 10}});
    MakeBox("first.child", first, {{0, 0}, {5, 5}});
    MakeBox("hidden", panel, {{0, 0}, {10, 10}}).SetActive(false);
    // Only the image is off here, while the object stays active; the line above covers the
    // opposite case.
    MakeBox("off", panel, {{0, 0}, {10, 10}}).GetComponent<Image>()->SetEnabled(false);
    GameObject& layered = MakeCanvas("Layered", 5, &low);
    // Takes this canvas out of Low's depth-first run. Its order of 5 then puts it after High's 1,
    // at the very end.
    layered.GetComponent<Canvas>()->overrideSorting = true;
    MakeBox("layered", layered, {{0, 0}, {10, 10}});
    // Created after Layered, yet drawn before tail, because the panel's children are finished
    // before its next sibling.
    MakeBox("second", panel, {{0, 0}, {10, 10}});
    MakeBox("tail", low, {{0, 0}, {10, 10}});
    EXPECT_THAT(Names(ui.CollectDrawList()),
                ElementsAre("panel", "text:title", "first", "first.child", "second", "tail", "h", "layered"));
}

TEST_F(UiSystemTest, DrawItemsCarryScaledSizesFillAndButtonTints) {
    ui.SetScreenSize({1280, 2272});  // scale 2
    GameObject& canvas = MakeCanvas("Canvas");
    Button& bell = MakeButton("Bell", canvas, {{10, 20}, {110, 70}});
    // A reference to the button's own graphic, the one its state tints.
    Image& ring = *bell.gameObject().GetComponent<Image>();
    ring.color = {1, 0.5f, 0.25f, 1};
    ring.type = ImageType::Filled;
    ring.SetFillAmount(0.4f);
    Text& label = MakeBox("Label", canvas, {{0, 0}, {200, 40}}, false).AddComponent<Text>();
    label.text = "Уровень 3";
    label.fontSize = 24;
    label.bold = true;
    label.alignment = TextAnchor::MiddleCenter;
    label.outline = {true, {0, 0, 0, 1}, 1.5f};

    // The label lies later in the order but ends at y = 80 in pixels, so this press reaches the
    // bell.
    Pointer(true, true, false, {100, 100});
    auto items = ui.CollectDrawList();
    ASSERT_EQ(items.size(), 2u);
    const UiDrawItem& img = items[0];
    // Box units doubled: (10, 20) to (110, 70) becomes (20, 40) to (220, 140).
    EXPECT_EQ(img.rect.min, glm::vec2(20, 40));
    EXPECT_EQ(img.rect.max, glm::vec2(220, 140));
    EXPECT_EQ(img.picture, "Bell");
    EXPECT_EQ(img.fill.type, ImageType::Filled);
    EXPECT_FLOAT_EQ(img.fill.amount, 0.4f);
    // The tint multiplies the image's colour channel by channel and does not replace it.
    EXPECT_EQ(img.color, ring.color * bell.colors.pressed);
    EXPECT_EQ(img.object, bell.gameObject().Ref());
    const UiDrawItem& txt = items[1];
    EXPECT_EQ(txt.kind, UiDrawKind::Text);
    EXPECT_EQ(txt.text, "Уровень 3");
    // Font size and outline width are in canvas units too: 24 and 1.5 double to 48 and 3.
    EXPECT_FLOAT_EQ(txt.fontSize, 48);
    EXPECT_FLOAT_EQ(txt.outline.width, 3);
    EXPECT_TRUE(txt.bold);
    EXPECT_EQ(txt.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(txt.color, label.color) << "not a button's graphic: no tint";

    Pointer(false, false, true, {100, 100});
    bell.interactable = false;
    EXPECT_EQ(ui.CollectDrawList()[0].color, ring.color * bell.colors.disabled);
    bell.interactable = true;
    // Moves the pointer off the bell, since staying there would highlight it; the normal tint
    // leaves the colour as it was.
    Pointer(false, false, false, {600, 600});
    EXPECT_EQ(ui.CollectDrawList()[0].color, ring.color);
}

}  // namespace
}  // namespace bt
