// The home screen as the player opens it: the coin bank is on it and follows
// every change of the bank, such as the coins of an advert.
#include <gtest/gtest.h>

#include "datafiles/TestFiles.h"
#include "home/UI_Home.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/storage/Profile.h"
#include "platform/ui/Widgets.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {

class HomeScreen : public testing::Test {
protected:
    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        GameObject::Create("DataSaved")->AddComponent<DataSaved>(); // the profile's change signals
    }
    void TearDown() override { (void)Profile::Close(); }
    test::ScratchDir dir;
    Engine engine;
};

TEST_F(HomeScreen, ShowsTheCoinBankAndFollowsItsChanges) {
    DataSaved::Set_Coin(240, false);
    GameObject::Create("UI_Home")->AddComponent<UI_Home>();
    engine.Frame(1.0 / 60.0); // the home screen builds itself in Start()
    GameObject* coins = GameObject::Find("Coins");
    ASSERT_NE(coins, nullptr);
    auto* text = coins->GetComponent<ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "240");

    DataSaved::Increase_Coin(60, true); // an advert's coins
    EXPECT_EQ(text->text(), "300");
}

} // namespace
} // namespace horde
