#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

namespace Engine {

template <class T>
class FieldTable;

// A named-animation rig: named clips and named skins, where a skin gives the slots (objects
// below the rig, by child path) their sprites and colours.
//
// JSON:
// {"skins": {"default": {"Body": {"sprite": "Sprites/Boss/bee_body"},
//                        "Body/Sting": {"sprite": "Sprites/Boss/sting", "color": [1, 1, 1, 1]}},
//            "green": {"Body": {"sprite": "Sprites/Boss/bee_body_green", "color": "#80FF80"}}},
//  "animations": {"idle": {clip}, "skill2": {clip}},    (see AnimationClip)
//  "skin": "default", "animation": "idle", "loop": true} (what plays first; all optional)
struct SkeletonData {
    struct Attachment {
        std::string path;  // the slot: a child path below the rig ("" is the rig itself)
        bool hasSprite = false;
        std::string sprite;
        bool hasColor = false;
        Color color;
    };
    struct Skin {
        std::string name;
        std::vector<Attachment> attachments;
    };

    std::string source;
    std::vector<AnimationClip> animations;
    std::vector<Skin> skins;
    std::string defaultSkin;
    std::string defaultAnimation;
    bool defaultLoop = true;

    int FindAnimation(std::string_view name) const;
    int FindSkin(std::string_view name) const;

    // Problems are logged naming the source and the member; what could be read is kept.
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& j,
                                                        std::string_view source);
    static std::shared_ptr<const SkeletonData> FromText(std::string_view text,
                                                        std::string_view source);
    static std::shared_ptr<const SkeletonData> LoadFile(const std::filesystem::path& path);
    // By resource path ("Animations/BossBee"), parsed once and shared while the resource text
    // stays cached. Missing: an error naming the path, and empty data.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
};

// Plays SkeletonData's animations by name on track 0, with a skin by name. Advanced by
// AnimationSystem in scaled time times timeScale; disabled, it stands still.
//
// The setup pose is what the slots looked like when the rig first bound to them (transforms,
// sprites, colours), with the current skin on top.
class SkeletonPlayer : public Component, public AnimationSystem::Client {
public:
    // Authored fields: "data" (resource path), "animation", "loop", "skin", "timeScale".
    static void Fields(FieldTable<SkeletonPlayer>& f);

    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* data() const { return _data.get(); }

    // Starts `name` from its beginning. An unknown name, or a track other than 0, is an error
    // naming it and changes nothing.
    bool SetAnimation(int track, std::string_view name, bool loop);
    // Switches skin, resets the slots to the setup pose and shows the current animation frame
    // at once. An unknown name is an error naming it and changes nothing.
    bool SetSkin(std::string_view name);
    void SetToSetupPose();

    const std::string& CurrentAnimationName(int track = 0) const;  // "" when none
    const std::string& skinName() const { return _skin; }
    bool loop() const { return _currentLoop; }
    float trackTime() const { return static_cast<float>(_time); }
    bool IsComplete() const;  // a non-looping animation has reached its end

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    // Authored: what plays first (the data's defaults when empty).
    std::string _animationName;
    bool _loop = true;
    std::string _skinName;

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float scaledDt, float unscaledDt) override;

private:
    struct Slot {
        std::string path;
        Handle<GameObject> object;
        Handle<ColorTarget> look;
        Vec3 position, scale;
        float rotation = 0;
        Color color;
        std::string sprite;
    };
    void Bind();
    Slot* FindSlot(std::string_view path);
    void ApplySkin();
    void ApplyCurrent();
    std::string Owner() const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<ClipBinding> _bindings;  // per animation
    std::vector<Slot> _slots;
    bool _bound = false;
    int _animation = -1;
    bool _currentLoop = true;
    std::string _skin;
    double _time = 0;
    float _timeScale = 1;
};

}  // namespace Engine
