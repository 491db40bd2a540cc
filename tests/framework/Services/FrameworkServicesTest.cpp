/*
 * Checks that the framework's scene and audio classes are found in a ServiceLocator through their
 * interfaces. It asks the locator for the name each class maps to, which needs no object, then
 * provides real instances and resolves them back, comparing addresses to see that the very same
 * object returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Audio/AudioManager.h"
#include "framework/Audio/IAudioManager.h"
#include "framework/Audio/NullAudioManager.h"
#include "framework/Data/JsonDataManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Scenes/SceneManager.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using namespace Halvorin;

// The services of this framework register under the names the start-up sequence and the ads
// manager look them up by.
TEST(FrameworkServices, RegisterUnderTheirServiceNames) {
    ServiceLocator locator;
    EXPECT_EQ(locator.GetServiceName(Type::Of<SceneManager>()), "ISceneManager");
    EXPECT_EQ(locator.GetServiceName(Type::Of<AudioManager>()), "Halvorin.IAudioManager");
    EXPECT_EQ(locator.GetServiceName(Type::Of<NullAudioManager>()), "Halvorin.IAudioManager");

    auto scenes = std::make_shared<SceneManager>();
    locator.Provide(scenes);
    EXPECT_EQ(locator.Resolve<ISceneManager>().get(), scenes.get());
    auto audio = std::make_shared<AudioManager>(std::make_shared<JsonDataManager>(), "audio",
                                                std::map<AudioId, std::shared_ptr<IAudioInfo>>{});
    locator.Provide(audio);
    EXPECT_EQ(locator.Resolve<IAudioManager>().get(), audio.get());
    // Both audio classes map to the same name, so this object takes the slot of the one provided
    // before it.
    auto silent = std::make_shared<NullAudioManager>();
    locator.Provide(silent);
    EXPECT_EQ(locator.Resolve<IAudioManager>().get(), silent.get());
}

}  // namespace
