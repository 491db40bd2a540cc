/*
 * Registers three ad components with the engine under strings equal to their class names. Renaming
 * a class does not change its string, so the two must be kept in step by hand.
 */
#include "bridges/local/LocalAdComponents.h"

#include "bridges/local/LocalAdPage.h"
#include "bridges/local/LocalAdsShowcase.h"
#include "bridges/local/LocalBannerStrip.h"
#include "engine/content/ComponentRegistry.h"

namespace Halvorin {

void RegisterLocalAdComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<LocalAdPage>("LocalAdPage");
    ComponentRegistry::Register<LocalBannerStrip>("LocalBannerStrip");
    ComponentRegistry::Register<LocalAdsShowcase>("LocalAdsShowcase");
}

}  // namespace Halvorin
