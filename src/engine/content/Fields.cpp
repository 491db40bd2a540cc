/*
 * Moves values between JSON and C++ members through type-erased field tables, and names types,
 * objects and values for the messages. ReadFields matches JSON keys to table entries, whose codecs
 * convert the values; a bad value is reported to the FieldReader and reading goes on, so one pass
 * can collect several problems. RecordReader is the reader for plain data, where no object tree
 * exists to bind references to. Template and text references store only a path when read and fetch
 * their content on first use.
 */
#include "engine/content/Fields.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"

namespace Engine {

// ---- names for messages ----------------------------------------------------------------------

std::string TypeNameOf(const std::type_info& type) {
    if (const ComponentType* registered = ComponentRegistry::Find(type)) return registered->name;
    int status = 0;
    // With a null buffer __cxa_demangle allocates the result with malloc, hence the free below. On
    // failure it returns null, which free accepts, and the mangled name is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Messages are for content authors: "App::ShipType" reads as "ShipType".
    const auto colon = name.rfind("::");
    // Names with template arguments stay whole, because the last "::" may lie inside the brackets:
    // "std::vector<App::Slot>" would be cut to "Slot>".
    if (colon != std::string::npos && name.find('<') == std::string::npos) {
        name = name.substr(colon + 2);
    }
    return name;
}

// Walks up through the parents and puts each name in front: "Gun", then "Body/Gun", then
// "Root/Body/Gun". The root's own name is part of the result.
std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// Only numbers show their value, since an integer field takes 3 but not 2.5 and the word "number"
// alone would not explain the refusal.
std::string JsonKind(const nlohmann::json& value) {
    if (value.is_number()) return "number " + QuoteJson(value, 40);
    return value.type_name();
}

// ---- reading records -------------------------------------------------------------------------

void ReadFields(const FieldList& fields, void* owner, const nlohmann::json& object,
                FieldReader& reader, const std::string& pathPrefix,
                const std::function<bool(const std::string&)>& skip) {
    // The loop follows the JSON, not the table, so a field the JSON leaves out keeps the value it
    // had. The caller must have checked that this is an object, because key() throws on array
    // items.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (skip && skip(key)) continue;
        const FieldInfo* field = nullptr;
        for (const auto& f : fields) {
            if (f.name == key) {
                field = &f;
                break;
            }
        }
        if (!field) {
            reader.Error(pathPrefix + key, "unknown field");
            continue;
        }
        // The prefix already ends in its separator: "_slots[1]." and "_object" give
        // "_slots[1]._object".
        field->read(owner, it.value(), reader, pathPrefix + key);
    }
}

// The void pointer carries no type, so owner must point at the very type the table was built for.
// Starting from object() makes an empty table give {} rather than null.
nlohmann::json WriteFields(const FieldList& fields, const void* owner) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& f : fields)
        out[f.name] = f.write(owner);
    return out;
}

namespace {
// Keeps its own copy of the file name but only a reference to the problem list, which must outlive
// it.
class RecordReader : public FieldReader {
public:
    RecordReader(std::string_view file, std::vector<std::string>& out) : _file(file), _out(out) {}
    void Error(const std::string& field, const std::string& message) override {
        _out.push_back(_file + ": " + field + ": " + message);
    }
    // The bind function is dropped uncalled, so the handle stays empty, as its codec reset it
    // before asking.
    bool Reference(const std::string& field, const std::string&, Bind) override {
        Error(field, "object references are only possible inside templates and scenes");
        return false;
    }

private:
    std::string _file;
    std::vector<std::string>& _out;
};
}  // namespace

// An empty result means that no problem was found. Members are written as they are read, so after
// a problem the owner still holds the good values that came before and after it.
std::vector<std::string> ReadRecordFields(const FieldList& fields, void* owner,
                                          const nlohmann::json& j, std::string_view file) {
    std::vector<std::string> problems;
    RecordReader reader(file, problems);
    if (!j.is_object()) {
        problems.push_back(std::string(file) + ": expected an object, got " + JsonKind(j));
        return problems;
    }
    ReadFields(fields, owner, j, reader, "");
    return problems;
}

// ---- value codecs ----------------------------------------------------------------------------

namespace {
// Slots past the end of a shorter array keep what the caller put there, which is how optional
// components get defaults. A failure can leave out half written, so callers read into a local
// array and copy it only on success. The out array needs room for maxCount values.
bool ReadNumbers(const nlohmann::json& j, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto v = JsonNumber<float>(j[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

}  // namespace

void FieldCodec<Vec2>::Read(const nlohmann::json& j, Vec2& out, FieldReader& r,
                            const std::string& path) {
    float v[2] = {0, 0};
    if (!ReadNumbers(j, 2, 2, v)) return r.Error(path, "expected [x, y], got " + JsonKind(j));
    out = {v[0], v[1]};
}

void FieldCodec<Vec3>::Read(const nlohmann::json& j, Vec3& out, FieldReader& r,
                            const std::string& path) {
    float v[3] = {0, 0, 0};
    // Two numbers are enough: [4, 5] becomes (4, 5, 0).
    if (!ReadNumbers(j, 2, 3, v)) return r.Error(path, "expected [x, y, z], got " + JsonKind(j));
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, FieldReader& r,
                             const std::string& path) {
    // Alpha starts at 1, so [1, 0, 0] is an opaque red.
    float v[4] = {1, 1, 1, 1};
    // A string that does not parse falls through to ReadNumbers, which refuses anything but an
    // array, so one message covers both forms.
    if (j.is_string() && ParseHexColor(j.get<std::string>(), out)) return;
    if (!ReadNumbers(j, 3, 4, v)) {
        return r.Error(path, "expected [r, g, b, a] or \"#RRGGBBAA\", got " + JsonKind(j));
    }
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, FieldReader& r,
                                   const std::string& path) {
    // Cleared first, so null, an empty path or an error leaves the reference unset, whereas the
    // number codecs above keep the old value on an error.
    out = TemplateRef();
    if (j.is_null()) return;
    if (!j.is_string()) return r.Error(path, "expected template path, got " + JsonKind(j));
    const std::string resource = j.get<std::string>();
    if (resource.empty()) return;
    if (!Resources::TemplateExists(resource)) {
        return r.Error(path, "template \"" + resource + "\" not found");
    }
    // Reached only for a template that exists. The reference keeps just the path, and the load
    // waits for Get().
    Resources::NoteTemplateReference(resource);
    out = TemplateRef(resource);
}

void FieldCodec<TextRef>::Read(const nlohmann::json& j, TextRef& out, FieldReader& r,
                               const std::string& path) {
    out = TextRef();
    if (j.is_null()) return;
    if (!j.is_string()) return r.Error(path, "expected text resource path, got " + JsonKind(j));
    const std::string resource = j.get<std::string>();
    if (resource.empty()) return;
    if (!Resources::TextExists(resource)) {
        return r.Error(path, "text resource \"" + resource + "\" not found");
    }
    out = TextRef(resource);
}

void FieldCodec<const AudioClip*>::Read(const nlohmann::json& j, const AudioClip*& out,
                                        FieldReader& r, const std::string& path) {
    // Errors leave null here too. The path's form is checked before the search below, so an
    // invalid path is never looked up among the files.
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return r.Error(path, "expected audio clip path, got " + JsonKind(j));
    const std::string resource = j.get<std::string>();
    if (resource.empty()) return;
    // A clip already loaded needs no look at the disk (a template's trial build loaded it).
    if (const AudioClip* known = AudioClip::Loaded(resource)) {
        out = known;
        return;
    }
    // Checked first so that a missing clip is reported here, naming the member.
    if (!Resources::IsValidPath(resource) ||
        ResourceFiles::Find(resource, {".wav", ".ogg"}).empty()) {
        return r.Error(path, "audio clip \"" + resource + "\" not found");
    }
    out = AudioClip::Load(resource);
}

// ---- references ------------------------------------------------------------------------------

const Template* TemplateRef::Get() const {
    // _tried is set before the load, so a failed one is not repeated and later calls answer null
    // at once. The shared pointer keeps the template alive for as long as this reference holds it.
    if (!_tried && IsSet()) {
        _tried = true;
        _loaded = Resources::LoadTemplate(_path);
    }
    return _loaded.get();
}

GameObject* TemplateRef::Instantiate(GameObject* parent) const {
    const Template* t = Get();
    // The namespace must be spelled out: a plain Instantiate would find the member functions and
    // hide the free one.
    return t ? Engine::Instantiate(*t, parent) : nullptr;
}

GameObject* TemplateRef::Instantiate(GameObject* parent, Vec3 position, float rotation) const {
    const Template* t = Get();
    return t ? Engine::Instantiate(*t, parent, position, rotation) : nullptr;
}

const std::string& TextRef::text() const {
    static const std::string empty;
    // A failed load stores an empty string, so the error is logged once and later calls skip the
    // load. An unset reference answers the static empty string, which gives the returned reference
    // something lasting to point at.
    if (!_text && IsSet()) {
        _text = Resources::LoadTextShared(_path);
        if (!_text) {
            Log::Error("Text resource \"" + _path + "\" not found");
            _text = std::make_shared<const std::string>();
        }
    }
    return _text ? *_text : empty;
}

}  // namespace Engine
