#pragma once

#include <string>

#include "engine/content/Fields.h"

namespace App {

// The addresses the settings and rating popups open, a setting of the build kept in the text
// resource "Json/app_links": {"privacyUrl": ..., "storeUrl": ..., "feedbackMail": ...}. A
// missing or damaged file or member is one error naming it; a link left empty opens nothing
// (an error says so when it is used).
struct AppLinks {
    static constexpr const char* kResource = "Json/app_links";

    std::string privacyUrl;    // the privacy-policy page
    std::string storeUrl;      // the game's page in the store, for five-star players
    std::string feedbackMail;  // where the feedback mail goes

    static AppLinks Load();

    static void Fields(Engine::FieldTable<AppLinks>& f) {
        f.Field("privacyUrl", &AppLinks::privacyUrl)
            .Field("storeUrl", &AppLinks::storeUrl)
            .Field("feedbackMail", &AppLinks::feedbackMail);
    }
};

}  // namespace App
