/*
 * Finds, loads and caches text and template files under the shared resource root, and checks the
 * whole content folder in one pass. A resource path without extension is validated, then matched
 * to the first existing file; outcomes, misses included, stay in one process-wide state that
 * resets when the root changes. A template is cached before its trial build in a scratch world,
 * and the problems found stay with it. Template paths noted by fields wait in a queue until a
 * batch load. The content check starts from empty caches and runs the same loaders, collecting the
 * errors they log.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/content/ObjectTree.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Either `loaded` is set or `failure` says why not. Keeping the failure lets a later request
// repeat the reason without going back to the disk.
struct TemplateEntry {
    std::shared_ptr<Template> loaded;
    std::string failure;  // why there is none
};

// The maps are keyed by the resource path as callers write it, without an extension. Misses are
// stored too, so a file added later stays unseen until its entry is forgotten.
struct ResourceState {
    std::string root;  // the root the caches were filled from
    std::unordered_map<std::string, std::shared_ptr<const std::string>> texts;  // null: missing
    std::unordered_map<std::string, TemplateEntry> templates;
    std::unordered_map<std::string, bool> templateFiles;  // exists?
    std::unordered_map<std::string, bool> textFiles;
    std::vector<std::string> referenced;  // named by fields, maybe not loaded yet
};
// Reach the state through this function, since the root comparison happens here. The state is
// reassigned in place, so a reference taken earlier stays valid but sees emptied caches after a
// root change.
ResourceState& S() {
    static ResourceState state;
    // The root is ResourceFiles' (shared with audio and sprites); caches follow it.
    if (state.root != ResourceFiles::Root()) {
        state = ResourceState{};
        state.root = ResourceFiles::Root();
    }
    return state;
}

struct Found {
    fs::path path;
    std::string file;  // relative to the root, with extension, for messages
};

// The order of `exts` is the priority: with {".json", ".txt"}, a path that has both files gives
// the .json one. The extension is appended rather than replaced, so "a.b" looks for "a.b.json".
std::optional<Found> FindWithExtension(std::string_view path,
                                       std::initializer_list<const char*> exts) {
    if (!Resources::IsValidPath(path)) return std::nullopt;
    for (const char* ext : exts) {
        std::string rel = std::string(path) + ext;
        fs::path full = fs::path(S().root) / rel;
        // With an error_code, a failing lookup counts as no file instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) return Found{std::move(full), std::move(rel)};
    }
    return std::nullopt;
}

// The key leaves out `exts`, so one cache must always be asked with the same extension list; that
// is why texts and templates have separate maps.
bool CachedExists(std::unordered_map<std::string, bool>& cache, std::string_view path,
                  std::initializer_list<const char*> exts) {
    const std::string key(path);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const bool exists = FindWithExtension(path, exts).has_value();
    cache.emplace(key, exists);
    return exists;
}

}  // namespace

void Resources::SetRoot(std::string root) {
    ResourceFiles::SetRoot(std::move(root));
    // Needed even when the root is the same string as before, because S() resets only when the
    // string differs.
    ClearCache();
}

const std::string& Resources::Root() {
    return ResourceFiles::Root();
}

// Texts and templates that callers still hold live on through their shared pointers. Requirements
// and content checks are kept elsewhere and survive this.
void Resources::ClearCache() {
    auto& s = S();
    s.texts.clear();
    s.templates.clear();
    s.templateFiles.clear();
    s.textFiles.clear();
    s.referenced.clear();
}

// `path` must be spelled as it was when loaded, without the extension, or nothing is erased.
void Resources::Forget(std::string_view path) {
    auto& s = S();
    const std::string key(path);
    s.texts.erase(key);
    s.templates.erase(key);
    s.templateFiles.erase(key);
    s.textFiles.erase(key);
}

// Drops null texts, failed templates and "does not exist" answers, so those are looked up again;
// what did load keeps its identity.
void Resources::ForgetMisses() {
    auto& s = S();
    std::erase_if(s.texts, [](const auto& entry) { return !entry.second; });
    std::erase_if(s.templates, [](const auto& entry) { return !entry.second.loaded; });
    std::erase_if(s.templateFiles, [](const auto& entry) { return !entry.second; });
    std::erase_if(s.textFiles, [](const auto& entry) { return !entry.second; });
}

// Accepts relative paths with forward slashes whose segments are all real names, so the text of a
// path cannot climb above the root. "Audio/tap" passes; "/tap", "Audio//tap" and "../tap" do not.
bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // `<=` gives a trailing slash one more round: for "Audio/", start becomes 6, equal to the
    // size, and the empty last segment is refused.
    while (start <= path.size()) {
        // The last segment has no slash after it; min turns npos into the path's length, which
        // then ends the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::FindFile(std::string_view path,
                                            std::initializer_list<const char*> exts) {
    auto found = FindWithExtension(path, exts);
    if (!found) return std::nullopt;
    return found->path;
}

// A missing file is cached as null silently, leaving the message to the caller. An unreadable one
// is logged here, once, as the cached null answers later calls.
std::shared_ptr<const std::string> Resources::LoadTextShared(std::string_view path) {
    auto& s = S();
    const std::string key(path);
    auto it = s.texts.find(key);
    if (it != s.texts.end()) return it->second;
    std::shared_ptr<const std::string> text;
    if (auto found = FindWithExtension(path, {".json", ".txt"})) {
        if (auto content = ReadFileText(found->path)) {
            text = std::make_shared<const std::string>(std::move(*content));
        } else {
            Log::Error(found->file + ": cannot be read");
        }
    }
    s.texts.emplace(key, text);
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto text = LoadTextShared(path);
    if (!text) return std::nullopt;
    return *text;
}

bool Resources::TextExists(std::string_view path) {
    return CachedExists(S().textFiles, path, {".json", ".txt"});
}

// Parses again on each call, because the cache holds text and not JSON. The separate lookup
// supplies the file name with its extension for parse errors.
std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto found = FindWithExtension(path, {".json", ".txt"});
    auto text = LoadTextShared(path);
    if (!found || !text) {
        Log::Error("JSON resource \"" + std::string(path) + "\" not found");
        return std::nullopt;
    }
    std::string error;
    auto parsed = ParseJson(*text, found->file, &error);
    if (!parsed) Log::Error(error);
    return parsed;
}

std::string Resources::TextFile(std::string_view path) {
    auto found = FindWithExtension(path, {".json", ".txt"});
    return found ? found->file : std::string();
}

namespace {
struct Requirement {
    std::string path;
    Resources::Kind kind;
    std::string usedFor;
    Resources::TextCheck check;
};
// Created on first use, so a Require() made from another file's static initializer finds the list
// ready.
std::vector<Requirement>& Requirements() {
    static std::vector<Requirement> requirements;
    return requirements;
}
}  // namespace

// Path and kind together identify a requirement: repeating one replaces its purpose and check in
// place, while a text and a template of the same path are separate entries.
void Resources::Require(std::string path, Kind kind, std::string usedFor, TextCheck check) {
    auto& all = Requirements();
    for (auto& r : all) {
        if (r.path == path && r.kind == kind) {
            r = {std::move(path), kind, std::move(usedFor), std::move(check)};
            return;
        }
    }
    all.push_back({std::move(path), kind, std::move(usedFor), std::move(check)});
}

bool Resources::TemplateExists(std::string_view path) {
    return CachedExists(S().templateFiles, path, {".json"});
}

// A path with an entry, even a failed one, is not queued. The same path may be queued twice before
// it loads; LoadReferencedTemplates skips the repeat.
void Resources::NoteTemplateReference(std::string_view path) {
    auto& s = S();
    if (!s.templates.count(std::string(path))) s.referenced.emplace_back(path);
}

// Returns the number of load attempts, failures included. It ends even when templates refer to
// each other, because each attempt leaves an entry and known paths are skipped.
std::size_t Resources::LoadReferencedTemplates() {
    auto& s = S();
    std::size_t loaded = 0;
    // Loading a template reads its fields, which may note more.
    while (!s.referenced.empty()) {
        // Taken out of the queue before loading, since the load may add to the vector and move its
        // elements.
        const std::string path = std::move(s.referenced.back());
        s.referenced.pop_back();
        if (s.templates.count(path)) continue;
        Detail::LoadTemplateQuietly(path);
        ++loaded;
    }
    return loaded;
}

// Logs the stored failure on every call that finds no template, whether it was cached or has just
// failed.
std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    auto& s = S();
    if (auto it = s.templates.find(std::string(path)); it != s.templates.end()) {
        if (!it->second.loaded) Log::Error(it->second.failure);
        return it->second.loaded;
    }
    auto loaded = Detail::LoadTemplateQuietly(path);
    // The quiet load has just stored its failure under this same key.
    if (!loaded) Log::Error(s.templates[std::string(path)].failure);
    return loaded;
}

// Null means that the path is invalid or the file is missing, unreadable, malformed or not an
// object. A template with field or reference problems is still returned, with those problems
// attached.
std::shared_ptr<const Template> Detail::LoadTemplateQuietly(std::string_view path) {
    auto& s = S();
    const std::string key(path);
    if (auto it = s.templates.find(key); it != s.templates.end()) return it->second.loaded;
    // Kept, not logged: a template placing this one names the member that asked for it.
    auto fail = [&](std::string why) -> std::shared_ptr<const Template> {
        s.templates[key] = {nullptr, std::move(why)};
        return nullptr;
    };
    if (!Resources::IsValidPath(path))
        return fail("Template path \"" + key + "\" is not a resource path");
    auto found = FindWithExtension(path, {".json"});
    if (!found)
        return fail("Template \"" + key + "\" not found (no " + key + ".json in " + s.root + ")");
    auto text = ReadFileText(found->path);
    if (!text) return fail(found->file + ": cannot be read");
    std::string error;
    auto json = ParseJson(*text, found->file, &error);
    if (!json) return fail(error);
    if (!json->is_object()) {
        return fail(found->file + ": expected a template object, got " + JsonKind(*json));
    }

    std::vector<std::string> problems;
    // Holds a pointer to `problems`, so the list must outlive the parse and the trial build.
    const Detail::ProblemList report(found->file, &problems);
    auto desc = std::make_unique<Detail::ObjectDesc>(Detail::ParseObject(*json, "", report));
    auto loaded = std::make_shared<Template>(key, found->file, std::move(desc));
    // Cached before it is checked, so that a template placing itself finds itself (and the
    // builder reports the cycle instead of loading forever).
    s.templates[key] = {loaded, {}};
    {
        // A trial build in a world of its own, never woken, finds every field and reference
        // problem once, here, instead of at each instantiation.
        World scratch;
        Detail::TreeBuilder builder(scratch, report);
        builder.BuildTemplate(*loaded, nullptr, &report);
        // Comes after the tree is complete, because a reference may name an object built later
        // than the one that holds it.
        builder.ResolveReferences();
    }
    for (auto& line : problems) {
        Log::Error(line);
        loaded->AddProblem(std::move(line));
    }
    return loaded;
}

namespace {

// Sorted by name, so checks run in name order; adding one under an existing name replaces it.
std::map<std::string, Resources::ContentCheck>& ContentChecks() {
    static std::map<std::string, Resources::ContentCheck> checks;
    return checks;
}

// Every .json file under the root, relative and sorted; a listing failure is a problem line.
std::vector<std::string> JsonFiles(std::vector<std::string>* problems) {
    std::vector<std::string> files;
    const fs::path root(S().root);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        // The generic form has forward slashes on every platform, which the scene and template
        // path tests rely on.
        const std::string file = fs::relative(it->path(), root, ec).generic_string();
        if (it->is_regular_file(ec)) {
            files.push_back(file);
        } else if (problems) {
            // Never opened: a FIFO would block the check.
            problems->push_back(file + ": it is " + NonFileKind(it->path()) + ", not a file");
        }
    }
    if (ec && problems) problems->push_back(S().root + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting keeps the order of problems the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// 7 is the length of "Scenes/": "Scenes/Home" is a scene, while "Scenes/Old/Home" has a further
// slash at 10 and is not.
bool IsScenePath(const std::string& path) {
    return path.rfind("Scenes/", 0) == 0 && path.find('/', 7) == std::string::npos;
}
// Matches a Prefabs folder at any depth, such as "UI/Prefabs/Button", but not a folder whose name
// merely ends that way, such as "MyPrefabs/Button".
bool IsTemplatePath(const std::string& path) {
    return path.rfind("Prefabs/", 0) == 0 || path.find("/Prefabs/") != std::string::npos;
}

// Overrides are matched by the type name as written, components by their resolved type, so unknown
// components are skipped. Components inside a placed template are not followed from here; they are
// visited with that template's own file.
void VisitEntries(const Detail::ObjectDesc& object, const std::string& file, std::string_view type,
                  const Resources::ComponentVisitor& visit) {
    for (const auto& c : object.components) {
        if (c.type && c.type->name == type) visit(file + ": " + c.member, c.fields);
    }
    for (const auto& o : object.overrides) {
        if (o.type == type) visit(file + ": " + o.member, o.fields);
    }
    for (const auto& child : object.children)
        VisitEntries(child, file, type, visit);
}

}  // namespace

void Resources::AddContentCheck(const std::string& name, ContentCheck check) {
    ContentChecks()[name] = std::move(check);
}

void Resources::ForEachComponentEntry(std::string_view type, const ComponentVisitor& visit) {
    for (const std::string& file : JsonFiles(nullptr)) {
        // Cuts the 5 characters of ".json": "Scenes/Home.json" becomes "Scenes/Home", and
        // substr(7) below leaves "Home".
        const std::string path = file.substr(0, file.size() - 5);
        if (IsScenePath(path)) {
            // Problems of the file itself are CheckContent's to report.
            if (auto scene = Detail::ReadScene(path.substr(7), Detail::ProblemList())) {
                for (const auto& object : scene->objects)
                    VisitEntries(object, file, type, visit);
            }
        } else if (IsTemplatePath(path)) {
            if (auto t = Detail::LoadTemplateQuietly(path))
                VisitEntries(t->root(), file, type, visit);
        }
    }
}

std::vector<std::string> Resources::CheckContent() {
    ClearCache();
    std::vector<std::string> problems;
    // What readers log while the content is checked is a problem too (an animation's unknown
    // property, a language entry without a key): the same words the game would log.
    std::vector<std::string> logged;
    // Replaces the current sink, so messages below Error are dropped while the check runs.
    const Log::Sink previous = Log::SetSink([&logged](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) logged.emplace_back(message);
    });
    // Puts the old sink back on the early return and on an exception too; otherwise the sink would
    // go on writing to `logged` after it is gone.
    struct Restore {
        const Log::Sink& sink;
        ~Restore() { Log::SetSink(sink); }
    } restore{previous};
    const fs::path root(S().root);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        problems.push_back(S().root + ": resources folder not found");
        return problems;
    }
    const std::vector<std::string> files = JsonFiles(&problems);
    // A text the code requires with a check of its own is read by that check, not twice.
    std::set<std::string> checkedTexts;
    for (const Requirement& r : Requirements()) {
        if (r.kind == Kind::Text && r.check) checkedTexts.insert(TextFile(r.path));
    }

    for (const std::string& file : files) {
        const std::string path = file.substr(0, file.size() - 5);  // without ".json"
        const bool isScene = IsScenePath(path);
        const bool isTemplate = IsTemplatePath(path);
        if (isScene) {
            const Detail::ProblemList report(file, &problems);
            auto scene = Detail::ReadScene(path.substr(7), report);
            if (!scene) continue;
            // A fresh world for each scene keeps its objects apart from those of the scenes
            // checked before.
            World scratch;
            Detail::BuildSceneObjects(scratch, *scene, report);
        } else if (isTemplate) {
            auto t = LoadTemplate(path);
            if (!t) {
                // LoadTemplate has logged this same text into `logged`; the final pass removes the
                // repeat.
                problems.push_back(S().templates[path].failure);
                continue;
            }
            // Read from the template, because an earlier scene or template that places it may
            // already have loaded it.
            problems.insert(problems.end(), t->problems().begin(), t->problems().end());
        } else if (!checkedTexts.contains(file)) {
            // Other JSON files are tested for syntax alone.
            std::string error;
            auto text = ReadFileText(root / file, &error);
            if (!text) {
                problems.push_back(file + ": cannot be read: " + error);
            } else if (!ParseJson(*text, file, &error)) {
                problems.push_back(error);
            }
        }
    }
    for (const Requirement& r : Requirements()) {
        if (r.kind == Kind::Template) {
            if (!TemplateExists(r.path)) {
                problems.push_back(r.path + ".json: missing: the template of " + r.usedFor);
            }
            continue;
        }
        const std::string file = TextFile(r.path);
        if (file.empty()) {
            problems.push_back(r.path + ".json: missing: the text resource of " + r.usedFor);
        } else if (r.check) {
            // If the file exists but cannot be read, the loader's logged error becomes the problem
            // line.
            if (auto text = LoadTextShared(r.path)) r.check(*text, file);
        }
    }
    for (const auto& [name, check] : ContentChecks()) {
        // One failing check becomes a problem line and the remaining checks still run.
        try {
            check(problems);
        } catch (const std::exception& e) {
            problems.push_back("content check \"" + name + "\" failed: " + e.what());
        }
    }
    // Once each, in the order found: a template's problems are logged when it loads as well.
    std::vector<std::string> all;
    std::set<std::string> seen;
    for (auto* list : {&problems, &logged}) {
        for (auto& line : *list) {
            // `seen` spans both lists and `problems` goes first, so a line found in both keeps its
            // earlier place. The set copies the line before it is moved.
            if (seen.insert(line).second) all.push_back(std::move(line));
        }
    }
    return all;
}

}  // namespace Engine
