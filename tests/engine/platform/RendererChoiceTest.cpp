/*
 * Checks how a renderer is chosen from a requested name and a flag saying that OpenGL runs in
 * software, and how that flag's condition is recognised from an OpenGL renderer string. Both are
 * static functions of their arguments, so plain tables cover them without a window.
 */
#include "engine/platform/RendererChoice.h"

#include <gtest/gtest.h>

#include <string>

using Engine::RendererChoice;
using Kind = RendererChoice::Kind;

// Matching ignores case, and a requested name comes back in lower case: "OpenGLES2" gives
// "opengles2". The name stays empty unless the kind is Named.
TEST(RendererChoice, TheMachineDecidesUnlessANameIsGiven) {
    struct Case {
        const char* asked;
        bool softwareGlOnly;
        Kind kind;
        const char* name;
    } cases[] = {
        {"", true, Kind::Software, ""},
        {"", false, Kind::Accelerated, ""},
        {"auto", true, Kind::Software, ""},
        {"AUTO", false, Kind::Accelerated, ""},
        {"software", false, Kind::Software, ""},
        {"Software", true, Kind::Software, ""},
        // A name asked for is tried even where OpenGL is software: the player asked.
        {"opengl", true, Kind::Named, "opengl"},
        {"OpenGLES2", false, Kind::Named, "opengles2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + (c.softwareGlOnly ? " / software GL" : " / GPU"));
        const RendererChoice choice = RendererChoice::Decide(c.asked, c.softwareGlOnly);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.name, c.name);
    }
}

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirOpenGlName) {
    for (const char* software :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 (swrast)",
          "Software Rasterizer", "D3D12 (Microsoft Basic Render Driver)"}) {
        EXPECT_TRUE(RendererChoice::IsSoftwareGl(software)) << software;
    }
    // "LLVM" also occurs in the names of real GPUs, so it can't be the mark of a software
    // rasteriser. An empty name counts as hardware.
    for (const char* gpu :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
          "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", "SVGA3D; build: RELEASE; LLVM;",
          ""}) {
        EXPECT_FALSE(RendererChoice::IsSoftwareGl(gpu)) << gpu;
    }
}
