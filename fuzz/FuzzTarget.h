#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One fuzz target: a function that must take any bytes without crashing, hanging, leaking or
// letting an exception out. Targets register themselves by name; the program picks one (see
// fuzz/README.md).
namespace Fuzz {

using Run = void (*)(std::string_view input);

struct Target {
    const char* name;
    Run run;
};

std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

struct Registration {
    Registration(const char* name, Run run) { Targets().push_back({name, run}); }
};

// Quiet logging and a resources root of the shipped content, once per process.
void Prepare();

// A scratch folder of this process, emptied of what the previous input left.
const std::string& ScratchFolder();
// Writes `input` to `name` in the scratch folder and answers its path.
std::string WriteScratch(const std::string& name, std::string_view input);

// The input as a content file for the life of this object, in a resources root in the scratch
// folder that shows the shipped content (linked, folder by folder two levels down): `relative`
// ("Scenes/Fuzz.json") is written there and the root made current. At the end the file's resource
// and every miss are dropped from the caches, so that the next input is read afresh and the names
// inputs make up do not pile up; the shipped templates an input placed stay loaded, as they do
// in the game. Each input then frees what it allocated, which keeps libFuzzer's leak check (a
// scan of the whole heap) for real leaks.
class ContentFile {
public:
    ContentFile(const std::string& relative, std::string_view input);
    ~ContentFile();
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;

private:
    std::string _resource;  // the path without its extension
};

}  // namespace Fuzz

#define VELMORA_FUZZ_TARGET(name)                                                         \
    static void FuzzTarget_##name(std::string_view input);                                \
    static const ::Fuzz::Registration kFuzzRegistration_##name(#name, FuzzTarget_##name); \
    static void FuzzTarget_##name(std::string_view input)
