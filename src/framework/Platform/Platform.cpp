/*
 * Forwards platform calls to one replaceable implementation, held in a static pointer and reached
 * through Impl(). Mail has no call of its own there: SendMail builds a mailto URL and opens it
 * like any other.
 */
#include "framework/Platform/Platform.h"

#include <string_view>
#include <utility>

#include "framework/Platform/PlatformDesktop.h"

namespace Halvorin {

namespace {

// Percent-encodes every byte but the unreserved characters of RFC 3986, so the text stays data
// whatever it holds ("&", "?", "#", line breaks, UTF-8).
std::string EscapeUriData(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // char may be signed; without the cast a byte of 0x80 or more could become negative and
        // index outside the table below.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                                byte == '.' || byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            // High four bits first, then the low four: "&" is 0x26 and becomes "%26".
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

std::unique_ptr<Internal::IPlatformImpl> Platform::_impl;

Internal::IPlatformImpl& Platform::Impl() {
    // The desktop implementation is made on first need, so after SetImpl(nullptr) the next call
    // makes a new one.
    if (!_impl) _impl = std::make_unique<Internal::PlatformDesktop>();
    return *_impl;
}

std::string Platform::GetVersionName() {
    return VELMORA_VERSION;
}

std::string Platform::GetVersionCode() {
    return Impl().GetVersionCode();
}

void Platform::OpenUrl(const std::string& url) {
    Impl().OpenUrl(url);
}

void Platform::SendMail(const std::string& recipient, const std::string& subject,
                        const std::string& body) {
    // Encoding keeps an "&" in the subject from ending that field and starting another.
    Impl().OpenUrl("mailto:" + recipient + "?subject=" + EscapeUriData(subject) +
                   "&body=" + EscapeUriData(body));
}

Engine::Task<void> Platform::RequestTrackingAuthorization() {
    return Impl().RequestTrackingAuthorization();
}

std::unique_ptr<Internal::IPlatformImpl> Platform::SetImpl(
    std::unique_ptr<Internal::IPlatformImpl> impl) {
    // The caller takes over the previous implementation, which is null if none was set or needed
    // yet.
    return std::exchange(_impl, std::move(impl));
}

}  // namespace Halvorin
