#pragma once

#include <memory>
#include <string>

#include "engine/core/Async.h"
#include "framework/Platform/IPlatformImpl.h"

namespace Halvorin {

// The few device services the framework needs directly.
class Platform {
public:
    // The application's version name, as the build sets it.
    static std::string GetVersionName();
    static std::string GetVersionCode();

    // Opens "mailto:" + recipient + "?subject=" + subject + "&body=" + body in the mail
    // application, subject and body escaped as URI data (space as %20), the recipient as given.
    static void SendMail(const std::string& recipient, const std::string& subject,
                         const std::string& body);

    // Hands the address to the device's opener (a web page, the store); never throws.
    static void OpenUrl(const std::string& url);

    // Asks for permission to track the user across apps; the start-up sequence awaits it.
    static Engine::Task<void> RequestTrackingAuthorization();

    // Replaces the platform implementation (tests); answers the previous one. Passing null
    // restores the default on next use.
    static std::unique_ptr<Internal::IPlatformImpl> SetImpl(
        std::unique_ptr<Internal::IPlatformImpl> impl);

private:
    static Internal::IPlatformImpl& Impl();

    static std::unique_ptr<Internal::IPlatformImpl> _impl;
};

}  // namespace Halvorin
