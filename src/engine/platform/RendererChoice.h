#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Which of SDL's renderers the window draws with. Where OpenGL is a software rasteriser (no
// GPU, as on a virtual display or a server), SDL's own software renderer starts in a fraction of
// a millisecond and draws our 2D sprites faster, while the OpenGL one spends over a hundred
// milliseconds creating its context and compiling its shaders. Where a GPU may be there, OpenGL is
// tried and its own name decides: a software rasteriser behind it is swapped for the software
// renderer.
struct RendererChoice {
    enum class Kind {
        Software,     // SDL's software renderer
        Named,        // the SDL render driver `name`, as asked for
        Accelerated,  // SDL's first accelerated driver, checked for a software rasteriser
    };
    Kind kind = Kind::Accelerated;
    std::string name;  // Named only

    // `asked`: "" or "auto" to choose by the machine, "software", or an SDL render driver's name
    // ("opengl", "opengles2", ...; any case). `softwareGlOnly`: the machine can have no
    // hardware OpenGL (see SoftwareGlOnly).
    static RendererChoice Decide(std::string_view asked, bool softwareGlOnly);

    // True when no GPU can serve OpenGL here: software rendering forced by the environment
    // (LIBGL_ALWAYS_SOFTWARE), or on Linux no GPU device node at all (/dev/dri, /dev/nvidia*).
    // Elsewhere false: the renderer's own name is asked instead.
    static bool SoftwareGlOnly();

    // Whether an OpenGL renderer string (GL_RENDERER) names a software rasteriser.
    static bool IsSoftwareGl(std::string_view glRenderer);
};

}  // namespace Engine
