// The game's content: templates, scenes, animations and every text resource.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "game/language/Languages.h"
#include "game/progress/AllLevelData.h"
#include "game/progress/RewardedInterstitialData.h"
#include "game/rewards/ConfigDailyGift.h"
#include "game/rewards/ConfigGift.h"
#include "game/rewards/ConfigHourlyGift.h"
#include "game/rewards/ConfigLuckyWheel.h"
#include "game/rewards/ConfigReader.h"
#include "game/services/GameRemoteConfigManager.h"

// A template beside the shipped ones, which it may place; loaded (with its trial build) and
// built once more, never woken, then every template it names loaded as a scene load does.
VELMORA_FUZZ_TARGET(template_json) {
    const Fuzz::ContentFile file("Prefabs/Fuzz.json", input);
    if (const auto loaded = Engine::Resources::LoadTemplate("Prefabs/Fuzz")) {
        Engine::World world;
        Engine::BuildDormant(*loaded, world);
    }
    Engine::Resources::LoadReferencedTemplates();
}

VELMORA_FUZZ_TARGET(scene_json) {
    const Fuzz::ContentFile file("Scenes/Fuzz.json", input);
    {
        Engine::World world;
        Engine::Scenes::BuildDormant("Fuzz", world);
    }
    Engine::Resources::LoadReferencedTemplates();
}

VELMORA_FUZZ_TARGET(animator_json) {
    Engine::AnimatorController::FromText(input, "Animations/Fuzz.json");
}

VELMORA_FUZZ_TARGET(skeleton_json) {
    Engine::SkeletonData::FromText(input, "Animations/Fuzz.json");
}

// The game's text resources under Json/, each through the reader the game gives it.
VELMORA_FUZZ_TARGET(level_data) {
    App::AllLevelData::Parse(input, "Json/Data.json");
}

VELMORA_FUZZ_TARGET(language) {
    std::vector<std::string> problems;
    App::Languages::Parse(input, "Json/Language.json", problems);
}

// Also the remote value "reward_interstitial_data", which the same reader takes.
VELMORA_FUZZ_TARGET(reward_interstitial) {
    App::RewardedInterstitialData record;
    std::string why;
    App::RewardedInterstitialData::Parse(input, record, why);
}

VELMORA_FUZZ_TARGET(daily_gift) {
    App::ConfigDailyGift config;
    App::ConfigReader::ReadText(input, "Json/DailyGift.json", config, "off");
}

VELMORA_FUZZ_TARGET(hourly_gift) {
    App::ConfigHourlyGift config;
    App::ConfigReader::ReadText(input, "Json/HourlyGift.json", config, "off");
}

VELMORA_FUZZ_TARGET(lucky_wheel) {
    App::ConfigLuckyWheel config;
    App::ConfigReader::ReadText(input, "Json/LuckyWheel.json", config, "off");
}

// Also the remote value "gift_config_v2", read over the resource's settings.
VELMORA_FUZZ_TARGET(gift_config) {
    App::ConfigGift config;
    App::ConfigReader::ReadText(input, "Json/gift_config.json", config, "off");
}

VELMORA_FUZZ_TARGET(remote_config_defaults) {
    App::GameRemoteConfigManager::ParseDefaults(std::string(input));
}
