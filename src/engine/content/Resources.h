#pragma once

// Content loaded by resource path: a path relative to the resources root, without extension
// ("Json/Data" is Json/Data.json or Json/Data.txt, "Prefabs/Enemies/Bee" is
// Prefabs/Enemies/Bee.json, scene "Home" is Scenes/Home.json). Paths are case-sensitive and may
// not leave the root. Everything is cached until SetRoot() or ClearCache().

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"  // ParseJson, the parser every reader uses

namespace Engine {

class Template;

class Resources {
public:
    // The folder holding Json/, Prefabs/, Scenes/...: the same root as ResourceFiles (audio,
    // sprites); default "resources" (main() passes --resources or the source tree's folder).
    // Clears every cache; so does a change of root through ResourceFiles.
    static void SetRoot(std::string root);
    static const std::string& Root();
    static void ClearCache();
    // Drops what the caches hold of one resource, so that its file, rewritten meanwhile, is read
    // afresh while every other resource stays loaded.
    static void Forget(std::string_view path);
    // Drops every cached miss (a template that did not load, a text or file that was not
    // there), so that files written since are found; what did load stays.
    static void ForgetMisses();

    // Text resources (.json first, then .txt). Missing: none, no error (callers decide).
    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<const std::string> LoadTextShared(std::string_view path);
    static bool TextExists(std::string_view path);

    // A text resource parsed as JSON. Missing or malformed: none, with one logged error naming
    // the file (and, when malformed, the line and column).
    static std::optional<nlohmann::json> LoadJson(std::string_view path);

    // Templates, parsed and checked once: each problem in the file is logged once, at the first
    // load, and the template is kept without the bad parts. Missing or malformed: null, with a
    // logged error naming the path.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    static bool TemplateExists(std::string_view path);

    // Template fields note the templates they name as they are read; this loads every one noted
    // and not yet loaded, and what those name in turn, so that a scene's bullets, effects and
    // enemies are read from disk while it loads and never in the middle of play. Answers how
    // many it loaded.
    static void NoteTemplateReference(std::string_view path);
    static std::size_t LoadReferencedTemplates();

    // "<root>/<path><ext>" for the first extension that exists.
    static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                         std::initializer_list<const char*> exts);
    // True when the path is relative, non-empty and stays inside the root.
    static bool IsValidPath(std::string_view path);

    // The file a text resource is read from, relative to the root ("Json/Data.json"), for
    // messages; "" when there is none.
    static std::string TextFile(std::string_view path);

    // A resource the code loads by name (not named by any content): the content check fails
    // when it is missing, and runs `check` on a text resource's content. A check reports
    // through Log::Error, as the reader it calls does when the game runs.
    enum class Kind { Template, Text };
    using TextCheck = std::function<void(std::string_view text, const std::string& file)>;
    static void Require(std::string path, Kind kind, std::string usedFor, TextCheck check = {});

    // Loads every template and scene under the root (and parses every other .json file), checks
    // every resource the code requires, and answers one line per problem: unknown component or
    // field, wrong type, broken reference (templates, sprites, fonts, clips, animations, text),
    // malformed JSON, and every error logged while checking. Empty when all is well. Clears the
    // caches first so that nothing is hidden.
    static std::vector<std::string> CheckContent();

    // Checks other layers add to CheckContent, run after the files, in name order; each adds
    // its problem lines. Adding one under a name already taken replaces it.
    using ContentCheck = std::function<void(std::vector<std::string>& problems)>;
    static void AddContentCheck(const std::string& name, ContentCheck check);

    // Every entry of a component of this type (by its registered name, overrides included) in
    // every template and scene under the root: `where` names the file and the member
    // ("Prefabs/UI/popupConfirm.json: children[0].components[2]"), `fields` is the entry's
    // members besides "type" and "enabled". For content checks of authored values.
    using ComponentVisitor =
        std::function<void(const std::string& where, const nlohmann::json& fields)>;
    static void ForEachComponentEntry(std::string_view type, const ComponentVisitor& visit);
};

}  // namespace Engine
