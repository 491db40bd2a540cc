/*
 * Reads a rig's named clips and skins from JSON into shared, read-only data, and plays one clip at
 * a time on a game object and its children. The loaders all end in FromJson, which logs bad
 * members and keeps the rest. The player binds lazily: the first call that needs the rig finds the
 * objects, records their current look as slots, puts the skin on and starts the first clip. From
 * then on each advance moves one clock and applies the clip at that time. Replacing the data drops
 * the binding, so the next such call binds again.
 */
#include "engine/anim/SkeletonPlayer.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/ResourceNames.h"

namespace Engine {

using nlohmann::json;

int SkeletonData::FindAnimation(std::string_view name) const {
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSkin(std::string_view name) const {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const json& j, std::string_view source) {
    auto d = std::make_shared<SkeletonData>();
    d->source = std::string(source);
    DataErrors errors(d->source);
    if (!j.is_object()) {
        // Null is accepted without a message because Load passes it when there is no text; the
        // result is then empty data, not a null pointer.
        if (!j.is_null()) errors.Add("", "expected a skeleton object");
        return d;
    }
    if (auto it = j.find("animations"); it != j.end()) {
        if (!it->is_object()) {
            errors.Add("animations", "expected an object of named clips");
        } else {
            for (const auto& [name, clip] : it->items()) {
                d->animations.push_back(AnimationClip::FromJson(
                    clip, name, AnimJson::Member("animations", name), errors));
            }
        }
    }
    if (auto it = j.find("skins"); it != j.end()) {
        if (!it->is_object()) {
            errors.Add("skins", "expected an object of named skins");
        } else {
            // json objects iterate in sorted key order, not the order written, so skins and
            // animations are stored sorted by name.
            for (const auto& [name, slots] : it->items()) {
                const std::string where = AnimJson::Member("skins", name);
                Skin skin{name, {}};
                if (!slots.is_object()) {
                    errors.Add(where, "expected an object of slots");
                    // A malformed skin is dropped whole, while a malformed slot further down only
                    // loses that slot.
                    continue;
                }
                for (const auto& [path, look] : slots.items()) {
                    const std::string sw = where + "[\"" + path + "\"]";
                    Attachment a;
                    a.path = path;
                    if (!look.is_object()) {
                        errors.Add(sw, "expected {\"sprite\": path, \"color\": colour}");
                        continue;
                    }
                    if (look.contains("sprite")) {
                        // The flag records that the key was present, so a skin that gives an empty
                        // sprite still writes it, while one without the key leaves the slot's
                        // sprite alone. A path that is not found is logged but kept.
                        a.hasSprite = true;
                        a.sprite = AnimJson::String(look, "sprite", "", sw, errors);
                        if (!a.sprite.empty() && !SpriteFileExists(a.sprite)) {
                            errors.Add(AnimJson::Member(sw, "sprite"),
                                       "sprite " + QuoteText(a.sprite) + " not found");
                        }
                    }
                    if (auto c = look.find("color"); c != look.end()) {
                        int n = 0;
                        // A colour that cannot be read leaves hasColor false, so the slot keeps
                        // the colour it had.
                        a.hasColor = AnimJson::ReadColor(*c, a.color, n);
                        if (!a.hasColor)
                            errors.Add(AnimJson::Member(sw, "color"), "expected a colour");
                    }
                    skin.attachments.push_back(std::move(a));
                }
                d->skins.push_back(std::move(skin));
            }
        }
    }
    d->defaultSkin = AnimJson::String(j, "skin", "", "", errors);
    if (!d->defaultSkin.empty() && d->FindSkin(d->defaultSkin) < 0) {
        errors.Add("skin", "no skin named '" + d->defaultSkin + "'");
        d->defaultSkin.clear();
    }
    // Also catches an unknown name cleared just above. With skins "green" and "default" and no
    // "skin" member, "default" is chosen because it sorts first. Animations have no such fallback:
    // an empty default means the data starts nothing by itself.
    if (d->defaultSkin.empty() && !d->skins.empty()) d->defaultSkin = d->skins.front().name;
    d->defaultAnimation = AnimJson::String(j, "animation", "", "", errors);
    if (!d->defaultAnimation.empty() && d->FindAnimation(d->defaultAnimation) < 0) {
        errors.Add("animation", "no animation named '" + d->defaultAnimation + "'");
        d->defaultAnimation.clear();
    }
    d->defaultLoop = AnimJson::Bool(j, "loop", true, "", errors);
    return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::FromText(std::string_view text,
                                                           std::string_view source) {
    DataErrors errors{std::string(source)};
    return FromJson(AnimJson::Parse(text, errors), source);
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::filesystem::path& path) {
    DataErrors errors(path.string());
    return FromJson(AnimJson::ReadFile(path, errors), path.string());
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    // The cache holds untyped pointers, so both branches must yield SkeletonData for the cast back
    // below to be valid.
    auto shared = AnimJson::LoadShared(path, "skeleton", [path](const std::string* text) {
        return std::static_pointer_cast<const void>(text ? FromText(*text, path)
                                                         : FromJson(nullptr, path));
    });
    return std::static_pointer_cast<const SkeletonData>(shared);
}

// ---- player ----------------------------------------------------------------------------------

std::string SkeletonPlayer::Owner() const {
    return "SkeletonPlayer on '" + gameObject().name() + "'";
}

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data) {
    if (_bound) SetToSetupPose();  // leave the slots as they were before the old rig
    _data = std::move(data);
    _bindings.clear();
    _slots.clear();
    // Nothing is looked up here; the next Advance, SetAnimation, SetSkin or SetToSetupPose binds
    // to the new data.
    _bound = false;
    _animation = -1;
    _skin.clear();
    _time = 0;
}

void SkeletonPlayer::OnEnable() {
    world().System<AnimationSystem>().Add(this);
}

void SkeletonPlayer::OnDisable() {
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Remove(this);
}

SkeletonPlayer::Slot* SkeletonPlayer::FindSlot(std::string_view path) {
    for (auto& s : _slots) {
        if (s.path == path) return &s;
    }
    return nullptr;
}

void SkeletonPlayer::Bind() {
    // Set before any work because SetAnimation, called at the end, would otherwise call Bind again
    // without end. It also stays set when there is no data, until SetData clears it.
    _bound = true;
    if (!_data) return;
    const std::string owner = Owner();
    _bindings.assign(_data->animations.size(), ClipBinding{});
    for (std::size_t i = 0; i < _data->animations.size(); ++i)
        _bindings[i].Bind(_data->animations[i], gameObject(), owner);
    // Every object the rig touches gets a slot, so the setup pose covers what animations move.
    auto addSlot = [&](const std::string& path) {
        // Several clips and skins may name the same path; one slot per path is enough, and the
        // first capture stands.
        if (FindSlot(path)) return;
        GameObject* object = FindByPath(gameObject(), path);
        if (!object) return;  // reported by the clip bindings or below
        Slot s;
        s.path = path;
        s.object = object;
        s.position = object->transform().localPosition();
        s.rotation = object->transform().localRotation();
        s.scale = object->transform().localScale();
        if (auto* look = object->GetComponent<ColorTarget>()) {
            s.look = look;
            s.color = look->AnimatedColor();
            s.sprite = look->AnimatedSprite();
        }
        _slots.push_back(std::move(s));
    };
    for (const auto& clip : _data->animations) {
        for (const auto& curve : clip.curves)
            addSlot(curve.path);
    }
    for (const auto& skin : _data->skins) {
        for (const auto& a : skin.attachments) {
            if (!FindByPath(gameObject(), a.path)) {
                Log::Warning(owner + ": skin '" + skin.name + "' dresses '" + a.path +
                             "', which is not a child of '" + gameObject().name() + "'");
            }
            addSlot(a.path);
        }
    }
    // The authored skin name wins over the data's default, and an unknown one is logged and
    // replaced by that default. This must follow the slot capture above, or the skin's own sprites
    // and colours would be recorded as the setup pose.
    std::string skin = !_skinName.empty() ? _skinName : _data->defaultSkin;
    if (!skin.empty() && _data->FindSkin(skin) < 0) {
        Log::Error(owner + ": no skin named '" + skin + "'");
        skin = _data->defaultSkin;
    }
    _skin = skin;
    ApplySkin();
    const std::string& first = !_animationName.empty() ? _animationName : _data->defaultAnimation;
    // _loop counts only together with an authored animation name; when the data's default plays,
    // the data's loop setting goes with it.
    if (!first.empty()) SetAnimation(0, first, _animationName.empty() ? _data->defaultLoop : _loop);
}

void SkeletonPlayer::ApplySkin() {
    const int s = _data ? _data->FindSkin(_skin) : -1;
    if (s < 0) return;
    for (const auto& a : _data->skins[s].attachments) {
        Slot* slot = FindSlot(a.path);
        // The look is empty for an object without a ColorTarget, and may become so if the
        // component goes away later; such slots are passed over.
        ColorTarget* look = slot ? slot->look.Get() : nullptr;
        if (!look) continue;
        if (a.hasSprite) look->SetAnimatedSprite(a.sprite);
        if (a.hasColor) look->SetAnimatedColor(a.color);
    }
}

void SkeletonPlayer::SetToSetupPose() {
    if (!_bound) Bind();
    for (auto& s : _slots) {
        GameObject* object = s.object.Get();
        if (!object) continue;
        object->transform().SetLocalPosition(s.position);
        object->transform().SetLocalRotation(s.rotation);
        object->transform().SetLocalScale(s.scale);
        if (ColorTarget* look = s.look.Get()) {
            look->SetAnimatedColor(s.color);
            look->SetAnimatedSprite(s.sprite);
        }
    }
    // The loop has just put back the undressed sprites and colours, so the skin has to go on again
    // last. The animation is not reapplied here; SetSkin does that itself.
    ApplySkin();
}

bool SkeletonPlayer::SetAnimation(int track, std::string_view name, bool loop) {
    // On an unbound rig this first starts the default animation, which the requested one then
    // replaces. Binding comes first so that the slots are captured before the new clip poses them.
    if (!_bound) Bind();
    if (track != 0) {
        Log::Error(Owner() + ": only track 0 plays (asked for track " + std::to_string(track) +
                   " with '" + std::string(name) + "')");
        return false;
    }
    const int i = _data ? _data->FindAnimation(name) : -1;
    if (i < 0) {
        Log::Error(Owner() + ": no animation named '" + std::string(name) + "'");
        return false;
    }
    _animation = i;
    _currentLoop = loop;
    _time = 0;
    // Shows the first frame at once instead of waiting for the next Advance. The slots are not
    // reset to the setup pose beforehand.
    ApplyCurrent();
    return true;
}

bool SkeletonPlayer::SetSkin(std::string_view name) {
    if (!_bound) Bind();
    if (!_data || _data->FindSkin(name) < 0) {
        Log::Error(Owner() + ": no skin named '" + std::string(name) + "'");
        return false;
    }
    _skin = std::string(name);
    // The reset comes first so that slots only the old skin dressed lose its look. If "default"
    // dresses Body and Body/Sting but "green" only Body, switching to "green" returns Body/Sting
    // to its captured sprite and colour. _skin must already be set, since the reset dresses the
    // slots from it. The clip is then applied at the unchanged time.
    SetToSetupPose();
    ApplyCurrent();
    return true;
}

const std::string& SkeletonPlayer::CurrentAnimationName(int track) const {
    static const std::string none;
    if (track != 0 || !_data || _animation < 0) return none;
    // The reference points into the shared data, so copy the name if it must outlast a SetData
    // call.
    return _data->animations[_animation].name;
}

bool SkeletonPlayer::IsComplete() const {
    if (!_data || _animation < 0) return false;
    // _time is not capped at the clip length, hence the comparison with >=. A looping animation
    // never counts as complete.
    return !_currentLoop && _time >= _data->animations[_animation].length;
}

void SkeletonPlayer::ApplyCurrent() {
    if (!_data || _animation < 0) return;
    const AnimationClip& clip = _data->animations[_animation];
    // _bindings runs parallel to the data's animations, so one index serves both. Bind sizes it,
    // and SetData clears it together with _animation.
    _bindings[_animation].Apply(clip.LocalTime(_time, _currentLoop), false);
}

void SkeletonPlayer::Advance(float scaledDt, float /*unscaledDt*/) {
    if (!_bound) Bind();
    if (!_data || _animation < 0) return;
    // A negative timeScale plays backwards and stops at the start: from 0.1 with a step of 0.05
    // and a scale of -3, the sum is -0.05 and the time becomes 0.
    _time = std::max(0.0, _time + static_cast<double>(scaledDt) * _timeScale);
    ApplyCurrent();
}

}  // namespace Engine
