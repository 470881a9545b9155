// The home screen as the player opens it: the coin bank follows every change;
// the shop sells a revive coin only to a bank that can pay and otherwise
// opens the not-enough-coins notice; maps open by total play time and the
// start button hides while the shown map is locked; the carousel has no
// previous map on the first and no next on the last, slides by mouse, keys or
// pad, and writes the shown map to the profile; the settings button calls the
// hook it is given; and a language change reaches every text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "home/Data_Map.h"
#include "home/Item_Map.h"
#include "home/Layout_Map.h"
#include "home/UI_Home.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/Profile.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEvents.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "run/MapData.h"
#include "screens/Notice_Not_Enough_Coin.h"

namespace horde {
namespace {

constexpr double kFrame = 1.0 / 60.0;

Map Record(int id, bool isLock, int unlockTime) {
    Map m;
    m.name = "map/" + std::to_string(id) + "/name";
    m.winTime = 60;
    m.id_Map = id;
    m.isLock = isLock;
    m.type_Map = Type_Map(id - 1);
    m.unlockTime = unlockTime;
    return m;
}

// The home scene as the game builds it (the screen, and the popups' canvas
// with the notice waiting closed), over three maps: one open from the start,
// one that opens at 600 s of play, one at 1200 s.
class HomeScreen : public testing::Test {
public: // the table of input cases presses through these
    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        Localization::Clear();
        ASSERT_TRUE(Localization::Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kHomeSettings.Read(HORDE_SOURCE_DATA_DIR, kHomeSettings.Global()).empty());
        savedMaps = MapData::Global().maps;
        MapData::Global().maps = {Record(1, false, 0), Record(2, true, 600), Record(3, true, 1200)};
        Input::Reset();
        Input::Install(engine);
        ui::UiEvents::Install();
        ui::FocusNavigation::Reset();
        ui::Canvas::SetScreenSize({540, 960});
        SceneManager::Register({1, "Home", [] {}, {}});
        SceneManager::Register({2, "Run", [this] { runBuilt = true; }, {}});
        SceneManager::LoadSceneImmediate(1); // the home is scene 1: its start button loads the next one
        GameObject::DontDestroyOnLoad(GameObject::Create("DataSaved"));
        GameObject::Find("DataSaved")->AddComponent<DataSaved>(); // the profile's change signals
    }
    void TearDown() override {
        UI_Home::openSettings = {};
        ui::UiEvents::Uninstall();
        Input::Uninstall(engine);
        ui::FocusNavigation::Reset();
        ui::Canvas::ClearScreenSize();
        MapData::Global().maps = savedMaps;
        Localization::SetLanguage("English");
        (void)Profile::Close();
    }

    // Builds the home scene and runs its first frames.
    void OpenHome() {
        home = GameObject::Create("UI_Home")->AddComponent<UI_Home>();
        ui::Canvas* popups = ui::CreateCanvas("HomePopups", {1080, 1920}, 0.5f, 10);
        notice = Notice_Not_Enough_Coin::Create(*popups);
        popups->gameObject().AddComponent<UI_Notice_In_Home>()->m_Notice_Not_Enough_Coin = notice;
        Run(2 * kFrame);
        layout = home->m_Tab_Home_Controller;
        ASSERT_NE(layout, nullptr);
    }
    // Leaves the home scene, as a scene load would, for the next case.
    void CloseHome() {
        SceneManager::LoadSceneImmediate(1);
        ui::FocusNavigation::Reset();
    }
    void Run(double seconds) {
        for (long i = 0, n = long(seconds / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }
    void Tap(ui::Button* button) {
        Vector2 at = button->rect()->ScreenRect().Center();
        Input::Inject(InputEvent::PointerDown(1, at));
        Run(kFrame);
        Input::Inject(InputEvent::PointerUp(1, at));
        Run(kFrame);
    }
    void Key(KeyCode key) {
        Input::Inject(InputEvent::KeyDown(key));
        Run(kFrame);
        Input::Inject(InputEvent::KeyUp(key));
        Run(kFrame);
    }
    void Pad(GamepadButton button) {
        Input::Inject(InputEvent::PadButton(0, button, true));
        Run(kFrame);
        Input::Inject(InputEvent::PadButton(0, button, false));
        Run(kFrame);
    }
    // Slides and waits for the slide to end.
    void Next() {
        home->m_Btn_Next->Press();
        Run(kHomeSettings.Global().slideSeconds + 0.2);
    }
    Item_Map* Centre() const { return layout->m_All_Item_Maps[1]; }
    static bool Shown(GameObject& o) { return o.activeSelf(); }

    test::ScratchDir dir;
    Engine engine;
    std::vector<Map> savedMaps;
    UI_Home* home = nullptr;
    Layout_Map* layout = nullptr;
    Notice_Not_Enough_Coin* notice = nullptr;
    bool runBuilt = false;
};

TEST_F(HomeScreen, ShowsTheCoinBankAndFollowsItsChanges) {
    DataSaved::Set_Coin(240, false);
    OpenHome();
    GameObject* coins = GameObject::Find("Coins");
    ASSERT_NE(coins, nullptr);
    auto* text = coins->GetComponent<ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "240");

    DataSaved::Increase_Coin(60, true); // an advert's coins
    EXPECT_EQ(text->text(), "300");
}

// [SECTION] The shop

TEST_F(HomeScreen, TheShopSellsAReviveCoinOnlyToABankThatHoldsItsPrice) {
    struct Case {
        int bank;
        bool bought;
        int bankAfter;
    };
    const Case cases[] = {{0, false, 0}, {499, false, 499}, {500, true, 0}, {1234, true, 734}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        CloseHome();
        DataSaved::Set_Coin(c.bank, false);
        DataSaved::Set_Revive_Coin(2);
        OpenHome();
        home->m_Btn_Revive->Press();
        Run(kFrame);
        EXPECT_EQ(DataSaved::Get_Sum_Coin(), c.bankAfter);
        EXPECT_EQ(DataSaved::Get_Revive_Coin(), c.bought ? 3 : 2);
        EXPECT_EQ(home->m_Revive_Coin_Text->text(), c.bought ? "x3" : "x2");
        EXPECT_EQ(notice->gameObject().activeSelf(), !c.bought) << "the notice explains a purchase that failed";
        EXPECT_EQ(Shown(Centre()->characterTransform->gameObject()), c.bought)
            << "the hero figure stays off a screen laid over the carousel";
    }
}

TEST_F(HomeScreen, TheNotEnoughCoinsNoticeTakesTheFocusAndGivesItBackWhenClosed) {
    struct Case {
        const char* how;
        std::function<void(Notice_Not_Enough_Coin&)> close;
    };
    const Case cases[] = {
        {"its close button, pressed by Enter", [](Notice_Not_Enough_Coin&) { ui::FocusNavigation::Submit(); }},
        // After an advert paid enough the notice closes itself, without its close event.
        {"an advert that paid enough", [](Notice_Not_Enough_Coin& n) { n.Close_UI(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CloseHome();
        DataSaved::Set_Coin(100, false);
        OpenHome();
        home->m_Btn_Revive->Press();
        Run(kFrame);
        ASSERT_TRUE(notice->gameObject().activeSelf());
        ASSERT_EQ(ui::FocusNavigation::CurrentScope(), &notice->gameObject());
        ASSERT_NE(ui::FocusNavigation::Focused(), nullptr) << "Enter and the pad's A work on the notice at once";
        c.close(*notice);
        Run(2 * kFrame);
        EXPECT_FALSE(notice->gameObject().activeSelf());
        EXPECT_EQ(ui::FocusNavigation::CurrentScope(), GameObject::Find("Safe")) << "the home has the keys again";
        EXPECT_TRUE(Shown(Centre()->characterTransform->gameObject())) << "the open map's hero is back";
    }
}

// [SECTION] Locks and ends of the list

TEST_F(HomeScreen, AMapOpensOnceTheTotalPlayTimeReachesItsUnlockTime) {
    struct Case {
        int map; // index in the carousel
        int played;
        bool locked;
    };
    const Case cases[] = {
        {0, 0, false},      // not locked at all
        {0, 100000, false}, // whatever the play time
        {1, 0, true},       {1, 599, true}, {1, 600, false}, {1, 601, false}, {2, 1199, true}, {2, 1200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map) + " at " + std::to_string(c.played) + " s");
        CloseHome();
        DataSaved::Set_Play_Game_Time(c.played);
        OpenHome();
        for (int i = 0; i < c.map; ++i)
            Next();
        ASSERT_EQ(layout->m_Id_Map_Selected, c.map);
        Item_Map* card = Centre();
        EXPECT_EQ(Shown(home->m_Btn_Start->gameObject()), !c.locked);
        EXPECT_EQ(Shown(card->lockImage->gameObject()), c.locked);
        EXPECT_EQ(Shown(card->characterTransform->gameObject()), !c.locked);
        EXPECT_FLOAT_EQ(card->m_Icon_Map->color().r, c.locked ? 0.5f : 1.0f);
    }
}

TEST_F(HomeScreen, NoPreviousOnTheFirstMapAndNoNextOnTheLast) {
    OpenHome();
    struct Expect {
        bool prev, left, next, right;
    };
    const Expect along[] = {{false, false, true, true}, {true, true, true, true}, {true, true, false, false}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(layout->m_Id_Map_Selected, index);
        EXPECT_EQ(Shown(home->m_Btn_Prev->gameObject()), along[index].prev);
        EXPECT_EQ(Shown(layout->m_All_Item_Maps[0]->gameObject()), along[index].left);
        EXPECT_EQ(Shown(home->m_Btn_Next->gameObject()), along[index].next);
        EXPECT_EQ(Shown(layout->m_All_Item_Maps[2]->gameObject()), along[index].right);
        EXPECT_EQ(DataSaved::Get_Loading_Map_Index(), index) << "the run plays the map shown";
        if (index < 2) Next();
    }
    Next(); // past the last one: a key press can still come
    EXPECT_EQ(layout->m_Id_Map_Selected, 2);
    EXPECT_EQ(ui::FocusNavigation::Focused(), home->m_Btn_Prev) << "the focus left the button that went";
}

TEST_F(HomeScreen, ClicksDuringASlideAreIgnored) {
    OpenHome();
    home->m_Btn_Next->Press();
    Run(kFrame);
    home->m_Btn_Next->Press();
    home->m_Btn_Next->Press();
    Run(kHomeSettings.Global().slideSeconds + 0.2);
    EXPECT_EQ(layout->m_Id_Map_Selected, 1);
}

TEST_F(HomeScreen, TheMouseTheKeysAndThePadEachSlideToTheNextMap) {
    struct Case {
        const char* how;
        std::function<void(HomeScreen&)> press;
    };
    const Case cases[] = {
        {"mouse", [](HomeScreen& t) { t.Tap(t.home->m_Btn_Next); }},
        {"keys",
         [](HomeScreen& t) { // from the focused start button: right, then Enter
             t.Key(KeyCode::Right);
             t.Key(KeyCode::Enter);
         }},
        {"pad",
         [](HomeScreen& t) {
             Input::Inject(InputEvent::PadAdded(0));
             t.Pad(GamepadButton::DPadRight);
             t.Pad(GamepadButton::A);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CloseHome();
        ui::FocusNavigation::Reset();
        OpenHome();
        ASSERT_EQ(ui::FocusNavigation::Focused(), home->m_Btn_Start) << "the start button has the focus at first";
        c.press(*this);
        Run(kHomeSettings.Global().slideSeconds + 0.2);
        EXPECT_EQ(layout->m_Id_Map_Selected, 1);
        EXPECT_EQ(DataSaved::Get_Loading_Map_Index(), 1);
        EXPECT_EQ(layout->m_Txt_Title->text(), "2. " + Localization::Translate("map/2/name"));
    }
}

// [SECTION] Start, settings, language

TEST_F(HomeScreen, StartPlaysAnOpenMapAndNeverALockedOne) {
    OpenHome();
    home->m_Btn_Next->Press();
    Run(kFrame);
    home->_Btn_Start_Click(); // mid-slide, towards a locked map
    Run(kHomeSettings.Global().slideSeconds + 0.2);
    EXPECT_FALSE(runBuilt) << "a start pressed while the map slides away";
    // Now on the second map, locked.
    home->_Btn_Start_Click();
    Run(2 * kFrame);
    EXPECT_FALSE(runBuilt);
    home->m_Btn_Prev->Press();
    Run(kHomeSettings.Global().slideSeconds + 0.2);
    home->m_Btn_Start->Press();
    Run(2 * kFrame);
    EXPECT_TRUE(runBuilt);
    EXPECT_EQ(DataSaved::Get_Loading_Map_Index(), 0);
}

TEST_F(HomeScreen, TheSettingsButtonOpensWhatTheHookBuildsAndTheHomeComesBackWhenItCloses) {
    OpenHome();
    EXPECT_FALSE(Shown(home->m_Btn_Setting->gameObject())) << "no settings screen to open: no button";

    // A settings screen that takes the focus, and one that does not: the home
    // finds out either way when it has closed.
    for (bool takesFocus : {true, false}) {
        SCOPED_TRACE(takesFocus ? "takes the focus" : "leaves the focus");
        CloseHome();
        GameObject* opened = nullptr;
        GameObject* parentGiven = nullptr;
        UI_Home::openSettings = [&](GameObject& parent) {
            parentGiven = &parent;
            ui::RectTransform* screen = ui::CreateRect(parent, "Settings");
            screen->Stretch();
            ui::Button* back = ui::CreateButton(screen->gameObject(), "Back", "Back");
            if (takesFocus) ui::FocusNavigation::PushScope(&screen->gameObject(), back);
            opened = &screen->gameObject();
        };
        OpenHome();
        ASSERT_TRUE(Shown(home->m_Btn_Setting->gameObject()));
        Tap(home->m_Btn_Setting);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(parentGiven, GameObject::Find("HomePopups")) << "over the home screen, on the popups' canvas";
        Run(2 * kFrame);
        EXPECT_FALSE(Shown(Centre()->characterTransform->gameObject())) << "while the settings screen is open";
        ASSERT_TRUE(Localization::SetLanguage("Vietnamese")); // what the settings screen is for
        Run(kFrame);
        EXPECT_FALSE(Shown(Centre()->characterTransform->gameObject())) << "the cards laid out again, still covered";
        Localization::SetLanguage("English");
        opened->SetActive(false); // the settings screen closes
        Run(2 * kFrame);
        EXPECT_TRUE(Shown(Centre()->characterTransform->gameObject()));
        EXPECT_EQ(ui::FocusNavigation::CurrentScope(), GameObject::Find("Safe")) << "the home has the keys again";
    }
}

TEST_F(HomeScreen, ALanguageChangeReachesEveryTextOfTheHome) {
    DataSaved::Set_Play_Game_Time(0);
    OpenHome();
    Next(); // a locked map, so the unlock text shows too
    ASSERT_TRUE(Localization::SetLanguage("Vietnamese"));
    Run(kFrame);
    auto label = [](ui::Button* b) { return b->gameObject().GetComponentInChildren<ui::Text>(true)->text(); };
    EXPECT_EQ(label(home->m_Btn_Start), "Bắt đầu");
    EXPECT_EQ(label(home->m_Btn_Revive), "Mua 500");
    EXPECT_EQ(layout->m_Txt_Title->text(), "2. Rừng Thu");
    EXPECT_EQ(Centre()->m_Txt_Unlock->text(), "Mở khóa sau 10 phút chơi\nĐã chơi: 0 phút");
}

} // namespace
} // namespace horde
