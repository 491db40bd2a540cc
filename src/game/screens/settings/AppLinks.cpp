/*
 * Reads the links into an object whose members start as empty strings.
 */
#include "game/screens/settings/AppLinks.h"

#include "game/rewards/ConfigReader.h"

namespace App {

AppLinks AppLinks::Load() {
    AppLinks links;
    ConfigReader::ReadResource(kResource, links, "those links are off");
    return links;
}

}  // namespace App
