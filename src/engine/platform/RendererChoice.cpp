/*
 * Picks a renderer from a requested name and from what the machine offers. Decide maps the name
 * and a flag, such as SoftwareGlOnly's answer, to a kind; IsSoftwareGl judges a renderer string
 * once one is known. No state is kept between calls.
 */
#include "engine/platform/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace Engine {

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, so bytes above 127 go in as
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

RendererChoice RendererChoice::Decide(std::string_view asked, bool softwareGlOnly) {
    const std::string name = Lower(asked);
    if (name.empty() || name == "auto")
        return {softwareGlOnly ? Kind::Software : Kind::Accelerated, ""};
    if (name == "software") return {Kind::Software, ""};
    return {Kind::Named, name};
}

bool RendererChoice::SoftwareGlOnly() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty and "0" all count as not forced; other values, even "false", force software.
    if (forced && *forced && std::string_view(forced) != "0") return true;
#ifdef __linux__
    namespace fs = std::filesystem;
    // With the error code a missing /dev/dri skips the loop instead of throwing, leaving the
    // NVIDIA check below to decide. One "card0" or "renderD128" entry is enough to answer false.
    std::error_code ec;
    for (auto it = fs::directory_iterator("/dev/dri", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string node = it->path().filename().string();
        if (node.rfind("card", 0) == 0 || node.rfind("renderD", 0) == 0) return false;
    }
    // The proprietary NVIDIA driver has nodes of its own.
    return !fs::exists("/dev/nvidiactl", ec);
#else
    return false;
#endif
}

bool RendererChoice::IsSoftwareGl(std::string_view glRenderer) {
    const std::string name = Lower(glRenderer);
    // Mesa's rasterisers and the one Windows falls back to without a driver. Not "llvm" alone:
    // VMware's virtual GPU names LLVM too.
    static constexpr std::array<std::string_view, 5> kSoftware{
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&name](std::string_view s) { return name.find(s) != std::string::npos; });
}

}  // namespace Engine
