// The settings screen as a player works it: the language from a fresh install
// to a choice that outlives the program, the sound switch and its click, the
// volumes on the mixer, and each clarity option reaching what it governs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foes/CameraShaker.h"
#include "platform/Localization.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Profile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "profile/FlashLimiter.h"
#include "profile/Language_Manager.h"
#include "profile/SettingsEffects.h"
#include "screens/DamagePopup.h"
#include "screens/UI_Settings.h"
#include "services/SoundController.h"
#include "services/SoundTestSupport.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

// Loads the language tables from the source data directory and reports each load error as a
// failure of the running test. The current language is global to the process, so it goes back to
// English on the way out as well, and a test that chose Vietnamese cannot leak that choice into
// the next one.
class LanguageScope {
public:
    LanguageScope() {
        for (auto& e : Localization::Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        Localization::SetLanguage("English"); // what a fresh process starts in
    }
    ~LanguageScope() { Localization::SetLanguage("English"); }
};

class SettingsScreen : public test::SoundFixture {
protected:
    // Builds the profile access first, then the language manager that picks the start language
    // from it, then the sound and the canvas. The tables are already loaded by now, because the
    // language member is constructed with the fixture, before SetUp runs. The closing frame lets
    // the new objects run their first steps.
    void SetUp() override {
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
        GameObject::Create("Language_Manager")->AddComponent<Language_Manager>();
        sound = SoundController::Create();
        canvas = ui::CreateCanvas("Canvas");
        Frame();
    }
    // The mixer, the group opacity and the shared flash limiter are static state that outlives the
    // objects of one test. Without these resets a slider moved here would change the starting
    // values of the next test.
    void TearDown() override {
        AudioMixer::Reset();
        Renderable::SetGroupOpacity(Renderable::OpacityGroup::SkillEffects, 1);
        FlashLimiter::Shared().Reset();
    }
    UI_Settings* OpenScreen() {
        UI_Settings* s = UI_Settings::Open(canvas->gameObject());
        Frame(); // its first frame runs the ready step
        return s;
    }
    // The on and off icons are children of their switch, so the button is found one level up from
    // either icon. An icon without a parent would crash here.
    static ui::Button* SwitchOf(GameObject* icon) {
        return icon->transform().parent()->gameObject().GetComponent<ui::Button>();
    }
    static std::string LabelOf(ui::Button* b) { return ui::ButtonLabel(b)->text(); }
    // The text at a path of child names under the screen ("Panel/Title").
    static std::string TextOf(UI_Settings* s, std::string_view path) {
        Transform* t = &s->transform();
        // Walks one child name per pass. For "Panel/Title" the first pass takes "Panel" (0 to 5),
        // the second "Title" (6 to 11), and from becomes 12, past the length of 11, which ends the
        // loop. A name that is not found makes t null and ends it early.
        for (size_t from = 0; t && from <= path.size();) {
            // find gives npos for the last name; min turns that into the end of the path.
            size_t slash = std::min(path.find('/', from), path.size());
            t = t->Find(path.substr(from, slash - from));
            from = slash + 1;
        }
        auto* text = t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
        // A missing object or text comes back as a message naming the path, so the failing
        // comparison prints which path broke instead of dereferencing null.
        return text ? text->text() : "(no text at " + std::string(path) + ")";
    }

    LanguageScope language;
    SoundController* sound = nullptr;
    ui::Canvas* canvas = nullptr;
};

// [SECTION] Language

TEST_F(SettingsScreen, AFreshInstallSpeaksEnglish) {
    UI_Settings* s = OpenScreen();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(s->m_Txt_Language->text(), "English");
    EXPECT_EQ(TextOf(s, "Panel/Title"), "Settings");
    s->m_Btn_Language->Press();
    Frame(); // the panel's first frame runs its ready step
    ASSERT_TRUE(s->m_Language_Dropdown->gameObject().activeSelf()) << "the language button opens the panel";
    // Each language button has its own marker background, and just the one of the current language
    // is active.
    EXPECT_TRUE(s->m_Language_Dropdown->m_Bg_Btn_English->activeSelf());
    EXPECT_FALSE(s->m_Language_Dropdown->m_Bg_Btn_Vietnamese->activeSelf());
}

TEST_F(SettingsScreen, VietnameseIsStoredAndTheNextLaunchStartsInIt) {
    UI_Settings* s = OpenScreen();
    // The label is kept from before the change, so the test can prove that it was translated
    // without spelling out the Vietnamese word.
    const std::string englishSwitch = LabelOf(SwitchOf(s->m_Ic_On_Music));
    s->m_Btn_Language->Press();
    Frame();
    s->m_Language_Dropdown->m_Btn_Vietnamese->Press();

    EXPECT_EQ(DataSaved::Get_Current_Language(), "Vietnamese");
    EXPECT_FALSE(s->m_Language_Dropdown->gameObject().activeSelf()) << "choosing closes the panel";
    // The expected text is looked up after the press, so it is the Vietnamese table's own name for
    // the language, not the English one.
    EXPECT_EQ(s->m_Txt_Language->text(), Localization::Translate("settings/vietnamese"));
    // What is on screen changed at once, title and switches alike.
    EXPECT_EQ(TextOf(s, "Panel/Title"), "Cài đặt");
    EXPECT_NE(LabelOf(SwitchOf(s->m_Ic_On_Music)), englishSwitch);

    // The next launch: a new process starts in English and reads the profile again.
    GameObject::Destroy(&Language_Manager::Instance()->gameObject());
    Frame();
    // Set straight on Localization, which leaves the stored choice alone. Without this line the
    // final check would pass on the language left over from the button press, even if the profile
    // were never read.
    Localization::SetLanguage("English");
    // Closing the profile and opening it again on the same directory makes the new manager depend
    // on what was stored, not on what the running program still remembers.
    ASSERT_TRUE(Profile::Close().Ok());
    ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
    GameObject::Create("Language_Manager")->AddComponent<Language_Manager>();
    Frame();
    EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese");
}

TEST_F(SettingsScreen, ALanguageTheDataNoLongerListsLeavesEnglish) {
    DataSaved::Set_Current_Language("Klingon");
    // The manager made in SetUp has already chosen its language, so it has to be replaced before
    // the stored "Klingon" can have an effect.
    GameObject::Destroy(&Language_Manager::Instance()->gameObject());
    Frame();
    GameObject::Create("Language_Manager")->AddComponent<Language_Manager>();
    Frame();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Language_Manager::Instance()->GetLanguageByIndex(7), "English") << "an index outside the list";
}

// [SECTION] Sound

TEST_F(SettingsScreen, TurningSoundOffMakesNoClickAndTurningItOnMakesOne) {
    UI_Settings* s = OpenScreen();
    ui::Button* soundSwitch = SwitchOf(s->m_Ic_On_Sound);
    ASSERT_TRUE(DataSaved::Get_Status_Sound());
    Run(1.0);
    // Silences the source, so that whatever plays after a press below was started by that press.
    sound->m_AudioSource->Stop();

    soundSwitch->Press();
    EXPECT_FALSE(DataSaved::Get_Status_Sound());
    EXPECT_FALSE(sound->m_AudioSource->isPlaying()) << "a click as the sound goes off";
    EXPECT_TRUE(s->m_Ic_Off_Sound->activeSelf());

    soundSwitch->Press();
    EXPECT_TRUE(DataSaved::Get_Status_Sound());
    EXPECT_TRUE(sound->m_AudioSource->isPlayingClip());
    // Comparing the clip as well tells the click apart from another sound that might be playing on
    // the same source.
    EXPECT_EQ(sound->m_AudioSource->clip(), sound->m_Clip_Click);
    EXPECT_TRUE(s->m_Ic_On_Sound->activeSelf());
}

TEST_F(SettingsScreen, TheVolumeSlidersSetTheMixerAndTheProfile) {
    UI_Settings* s = OpenScreen();
    struct Case {
        const char* name;
        ui::Slider* slider;
        std::string_view parameter;
        std::function<int()> stored;
    };
    const Case cases[] = {
        {"music", s->m_Slider_Music_Volume, AudioMixer::kMusic, DataSaved::Get_Music_Volume},
        {"sound", s->m_Slider_Sound_Volume, AudioMixer::kSfx, DataSaved::Get_Sound_Volume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fallback of -1 differs from the expected 0 dB, so a parameter the mixer does not
        // know fails here instead of passing by accident.
        EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr(c.parameter, -1), 0) << "full volume by default";
        c.slider->SetValue(0.5f);
        EXPECT_EQ(c.stored(), 50);
        // Half volume is 20 * log10(0.5), about -6.02 dB, while the profile holds the same setting
        // as the whole percentage 50.
        EXPECT_NEAR(AudioMixer::GetFloatOr(c.parameter, 0), -6.02f, 0.01f);
        c.slider->SetValue(0);
        // The logarithm of 0 has no finite value, so a slider at 0 has to land on the mixer's
        // fixed silent level.
        EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr(c.parameter, 0), AudioMixer::kSilentDb);
    }
    // The two are apart: the music at 0 leaves the effects where they were.
    EXPECT_EQ(DataSaved::Get_Music_Volume(), 0);
    // The loop left both sliders at 0. Raising the sound alone to 0.8 must store 80 and leave the
    // music silent, which shows that neither slider writes the other's parameter.
    s->m_Slider_Sound_Volume->SetValue(0.8f);
    EXPECT_EQ(DataSaved::Get_Sound_Volume(), 80);
    EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr(AudioMixer::kMusic, 0), AudioMixer::kSilentDb);
}

// [SECTION] Clarity

class ClarityScreen : public SettingsScreen {
protected:
    // The popup template is registered before the spawner is built, because the pool table refers
    // to it by name. The base SetUp comes first, since the pools and the camera join the scene it
    // prepares.
    void SetUp() override {
        SettingsScreen::SetUp();
        DamagePopup::RegisterTemplate();
        PoolTable table;
        table.pools.push_back({"damagePopupPool", DamagePopup::kTemplateName, PoolKind::Pool, 4, 100});
        Spawner::Build(nullptr, table);
        shaker = GameObject::Create("Camera")->AddComponent<CameraShaker>();
        Frame();
    }
    CameraShaker* shaker = nullptr;
};

TEST_F(ClarityScreen, EachOptionTakesEffectAtOnceAndItsDefaultKeepsTheOldBehaviour) {
    UI_Settings* s = OpenScreen();
    struct Case {
        const char* name;
        ui::Button* button;
        std::function<bool()> effectShows; // what the option governs, tried once now
    };
    // Each probe tries the effect itself instead of reading the stored flag, so an option that is
    // saved but not obeyed fails. Probes run three times per case and must therefore leave nothing
    // behind for the next run.
    const Case cases[] = {
        {"damage numbers", s->m_Btn_Damage_Numbers,
         [] {
             return DamagePopup::Create({0, 0}, 12) != nullptr;
         }},
        {"screen shake", s->m_Btn_Screen_Shake,
         [this] {
             shaker->ShakeCamera(0.4f, 0.3f);
             bool shook = shaker->amplitudeGain() > 0;
             // The gain is read right after the call; the 0.4 s then let the shake die down, so
             // the next probe does not mistake its remains for a new one.
             Run(0.4);
             return shook;
         }},
        // A fourth flash in one second shows only while the limit is off.
        {"flash limit off", s->m_Btn_Limit_Flashes,
         [] {
             // Starts from an empty window, uses up the allowance of kMaxFlashes, and returns the
             // answer to one more. That answer is false with the limit on and true with it off.
             FlashLimiter::Shared().Reset();
             for (int i = 0; i < FlashLimiter::kMaxFlashes; ++i)
                 FlashLimiter::TryFlash();
             return FlashLimiter::TryFlash();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The later probes are compared with this first result and not with a fixed value, so one
        // loop serves options that allow an effect and the one that holds it back.
        bool before = c.effectShows();
        const std::string label = LabelOf(c.button);
        c.button->Press();
        EXPECT_NE(LabelOf(c.button), label) << "the switch shows its new state";
        EXPECT_NE(c.effectShows(), before) << "the option changed nothing";
        c.button->Press();
        EXPECT_EQ(c.effectShows(), before) << "switched back, it is as before";
    }
}

TEST_F(ClarityScreen, TheSkillOpacityFadesTheSkillsOnlyAndNeverBelowAQuarter) {
    UI_Settings* s = OpenScreen();
    using Group = Renderable::OpacityGroup;
    EXPECT_FLOAT_EQ(Renderable::GroupOpacity(Group::SkillEffects), 1);
    struct Case {
        float slider;
        int percent;
    };
    // The slider's 0 to 1 maps onto 25 to 100 percent, as 25 + 75 * slider. The middle gives 62.5,
    // which is stored as 63, and the drawn opacity follows the rounded value: 0.63, not 0.625.
    for (Case c : {Case{0, 25}, Case{0.5f, 63}, Case{1, 100}}) {
        SCOPED_TRACE(c.slider);
        s->m_Slider_Skill_Opacity->SetValue(c.slider);
        EXPECT_EQ(DataSaved::Get_Skill_Effect_Opacity(), c.percent);
        EXPECT_FLOAT_EQ(Renderable::GroupOpacity(Group::SkillEffects), float(c.percent) / 100);
        EXPECT_FLOAT_EQ(Renderable::GroupOpacity(Group::None), 1) << "everything else is drawn as it was";
    }
}

TEST_F(ClarityScreen, ReopenedTheScreenShowsWhatTheProfileHolds) {
    // Stored before the screen opens, because the controls take their state from the profile as
    // the screen gets ready. The screen shake is left untouched to show its default, on.
    DataSaved::Set_Show_Damage_Numbers(false);
    DataSaved::Set_Music_Volume(30);
    DataSaved::Set_Skill_Effect_Opacity(40);
    UI_Settings* s = OpenScreen();
    EXPECT_EQ(LabelOf(s->m_Btn_Damage_Numbers), Localization::Translate("settings/off"));
    EXPECT_EQ(LabelOf(s->m_Btn_Screen_Shake), Localization::Translate("settings/on"));
    EXPECT_NEAR(s->m_Slider_Music_Volume->value(), 0.3f, 1e-4f);
    // The mapping run backwards: (40 - 25) / 75 = 0.2.
    EXPECT_NEAR(s->m_Slider_Skill_Opacity->value(), 0.2f, 1e-4f); // 40 % on a 25..100 slider
}

// [SECTION] Flash limiter

TEST(FlashLimiter, AllowsThreeFlashesInASecondAndHoldsTheFourth) {
    struct Case {
        const char* name;
        std::vector<double> times;
        std::vector<bool> allowed;
    };
    // The window slides with each flash. In the held-flash case the flash at 0 has expired by 1.0,
    // leaving 0.1 and 0.2, so a third fits; at 1.05 the window holds 0.1, 0.2 and 1.0 and is full.
    // Had the refused flash at 0.5 counted, the one at 1.0 would be refused too.
    const Case cases[] = {
        {"three at once, then a fourth", {0, 0, 0, 0.5}, {true, true, true, false}},
        {"evenly over a second", {0, 0.3, 0.6, 0.9}, {true, true, true, false}},
        {"the fourth once the first is a second old", {0, 0.3, 0.6, 1.0}, {true, true, true, true}},
        {"a held flash does not count", {0, 0.1, 0.2, 0.5, 1.0, 1.05}, {true, true, true, false, true, false}},
        {"slow flashes all show", {0, 0.5, 1.0, 1.5, 2.0, 2.5}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh limiter for each case, since the times start again from 0 and the shared one
        // would carry flashes over.
        FlashLimiter limiter;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(limiter.Allow(c.times[i]), c.allowed[i]) << "flash " << i << " at " << c.times[i] << " s";
    }
}

} // namespace
} // namespace horde
