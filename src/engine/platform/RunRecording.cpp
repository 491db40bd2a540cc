/*
 * Writes a run's outside input as JSON lines and reads such text back, checking it on the way in.
 * On the writing side Start opens the file and writes the header, Note and FrameRan append lines
 * while it is open, and Stop closes it and reports failures; all share one static recorder state.
 * On the reading side Read loads the text and ReadText takes it line by line through ReadHeader
 * and ValidEvent, stopping at the first error. Event values leave the reader in the shape the
 * replay code reads.
 */
#include "engine/platform/RunRecording.h"

#include <cmath>
#include <cstdio>

#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace Engine {

namespace {

// The one recording of the process. A non-null file means recording is on; `failed` is sticky, so
// one bad write among thousands still makes Stop answer false, and only Start clears it.
struct RecorderState {
    std::FILE* file = nullptr;
    bool failed = false;
};
RecorderState& State() {
    static RecorderState state;
    return state;
}

// Callers make sure the file is open. The dump has no indentation and escapes line breaks inside
// strings, so one object stays one line; bytes that aren't valid UTF-8 become replacement
// characters instead of raising an exception.
void WriteLine(const nlohmann::ordered_json& line) {
    auto& s = State();
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::fputs(text.c_str(), s.file) < 0 || std::fputc('\n', s.file) == EOF) s.failed = true;
}

// The header member `key` read into `out` by `read`; `why` names it when it is wrong.
template <class T, class Check>
bool Member(const nlohmann::json& line, const char* key, T& out, Check valid, const char* what,
            std::string& why) {
    // A missing member and one of the wrong type get the same message, and `out` keeps its value
    // in both cases. The check comes first because get() throws on a type mismatch: "seed": "7"
    // answers false here.
    auto it = line.find(key);
    if (it == line.end() || !valid(*it)) {
        why = std::string("\"") + key + "\" must be " + what;
        return false;
    }
    out = it->get<T>();
    return true;
}

bool ReadHeader(const nlohmann::json& line, RunRecording::Header& h, std::string& why) {
    // Looked at before it is read: value() would throw on a member of another type.
    const auto version = line.find("recording");
    if (version == line.end() || !version->is_number_integer() ||
        version->get<int64_t>() != RunRecording::kVersion) {
        why =
            "not a recording of version " + std::to_string(RunRecording::kVersion) +
            " (the first line must hold \"recording\": " + std::to_string(RunRecording::kVersion) +
            ")";
        return false;
    }
    // The JSON library stores a parsed 7 as unsigned, -7 as signed and 7.0 as floating point, so
    // `whole` takes only the first and `integer` the first two.
    auto whole = [](const nlohmann::json& v) { return v.is_number_unsigned(); };
    auto integer = [](const nlohmann::json& v) { return v.is_number_integer(); };
    auto flag = [](const nlohmann::json& v) { return v.is_boolean(); };
    auto string = [](const nlohmann::json& v) { return v.is_string(); };
    int64_t seed = 0;
    // Tested in 64 bits before narrowing: 4294967296 is a whole number but one above UINT32_MAX,
    // and a plain cast would turn it into seed 0.
    if (!Member(line, "seed", seed, whole, "a whole number", why) || seed > UINT32_MAX) {
        why = "\"seed\" must be a whole number from 0 to " + std::to_string(UINT32_MAX);
        return false;
    }
    h.seed = static_cast<uint32_t>(seed);
    if (!Member(line, "now", h.now, integer, "whole seconds since 1970", why) ||
        !Member(line, "scene", h.scene, string, "a scene name, or \"\" for the player's", why) ||
        !Member(line, "autopilot", h.autopilot, flag, "true or false", why) ||
        !Member(line, "commands", h.commands, flag, "true or false", why))
        return false;
    // The value is known to be an array of three before its elements are indexed, and the upper
    // limit of 100000 keeps width and height within an int.
    auto screen = line.find("screen");
    if (screen == line.end() || !screen->is_array() || screen->size() != 3 ||
        !(*screen)[0].is_number_unsigned() || !(*screen)[1].is_number_unsigned() ||
        !(*screen)[2].is_number() || (*screen)[0].get<int64_t>() < 1 ||
        (*screen)[1].get<int64_t>() < 1 || (*screen)[0].get<int64_t>() > 100000 ||
        (*screen)[1].get<int64_t>() > 100000) {
        why = "\"screen\" must be [width, height, dpi] with a width and height of 1 or more";
        return false;
    }
    h.width = (*screen)[0].get<int>();
    h.height = (*screen)[1].get<int>();
    h.dpi = (*screen)[2].get<float>();
    auto saved = line.find("saved");
    if (saved == line.end() || !saved->is_object()) {
        why = "\"saved\" must be an object of preference keys and values";
        return false;
    }
    for (auto it = saved->begin(); it != saved->end(); ++it) {
        // Floating-point values skip the range test, so 1.5 passes while 2147483648 is refused.
        // Booleans, null, arrays and objects are refused as well.
        const bool fitsInt = !it->is_number_integer() ||
                             (it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX);
        if ((!it->is_string() && !it->is_number()) || !fitsInt) {
            why = "saved value of \"" + it.key() + "\" must be a 32-bit number or a string";
            return false;
        }
    }
    h.saved = *saved;
    const auto services = line.find("services");
    if (services != line.end() && !services->is_null() && !services->is_object()) {
        why = "\"services\" must be the local services' settings object or null";
        return false;
    }
    h.services = services == line.end() ? nlohmann::json() : *services;
    return true;
}

// Compared as uint64_t, so a huge id can't wrap into the range; with kMaxPads at 4, ids 0 to 3
// pass.
bool PadId(const nlohmann::json& v) {
    return v.is_number_unsigned() && v.get<uint64_t>() < static_cast<uint64_t>(Input::kMaxPads);
}

bool FinitePair(const nlohmann::json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
           std::isfinite(v[0].get<double>()) && std::isfinite(v[1].get<double>());
}

// Checks the value of an event line of that kind; `why` says what is wrong.
bool ValidEvent(const std::string& kind, const nlohmann::json& line, std::string& why) {
    // `kind` must be a member of `line`, as ReadText ensures by taking it from there: on a const
    // object, operator[] has no defined result for an absent key.
    const nlohmann::json& v = line[kind];
    if (kind == "dt") {
        if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
            v.get<double>() <= 60)
            return true;
        why = "\"dt\" must be a frame length from 0 to 60 seconds";
    } else if (kind == "pointer") {
        const auto at = line.find("at");
        if ((v == "down" || v == "move" || v == "up") && at != line.end() && FinitePair(*at))
            return true;
        why = "\"pointer\" must be \"down\", \"move\" or \"up\" with \"at\": [x, y]";
    } else if (kind == "back") {
        if (v.is_boolean()) return true;
        why = "\"back\" must be true or false";
    } else if (kind == "text") {
        if (v.is_string()) return true;
        why = "\"text\" must be a string";
    } else if (kind == "key") {
        if (v == "backspace" || v == "enter") return true;
        why = "\"key\" must be \"backspace\" or \"enter\"";
    } else if (kind == "app") {
        if (v == "focus_lost" || v == "focus_gained" || v == "background" || v == "foreground")
            return true;
        why = "\"app\" must be focus_lost, focus_gained, background or foreground";
    } else if (kind == "screen") {
        if (v.is_array() && v.size() == 3 && v[0].is_number_unsigned() &&
            v[1].is_number_unsigned() && v[2].is_number() && v[0].get<int64_t>() >= 1 &&
            v[1].get<int64_t>() >= 1 && v[0].get<int64_t>() <= 100000 &&
            v[1].get<int64_t>() <= 100000)
            return true;
        why = "\"screen\" must be [width, height, dpi]";
    } else if (kind == "cmd") {
        if (v.is_string()) return true;
        why = "\"cmd\" must be the command's text";
    } else if (kind == "keydown" || kind == "keyup") {
        if (v.is_string() && Input::ParseKey(v.get<std::string>())) return true;
        why = "\"" + kind + "\" must name a key (\"Left\", \"Enter\", ...)";
    } else if (kind == "pad") {
        if (v.is_array() && v.size() == 2 && PadId(v[0]) &&
            (v[1] == "connect" || v[1] == "disconnect"))
            return true;
        why = "\"pad\" must be [pad, \"connect\" or \"disconnect\"] with a pad from 0 to " +
              std::to_string(Input::kMaxPads - 1);
    } else if (kind == "button") {
        if (v.is_array() && v.size() == 3 && PadId(v[0]) && v[1].is_string() &&
            Input::ParsePadButton(v[1].get<std::string>()) && v[2].is_boolean())
            return true;
        why = "\"button\" must be [pad, button name, true or false]";
    } else if (kind == "axis") {
        if (v.is_array() && v.size() == 3 && PadId(v[0]) && v[1].is_string() &&
            Input::ParsePadAxis(v[1].get<std::string>()) && v[2].is_number() &&
            std::isfinite(v[2].get<double>()))
            return true;
        why = "\"axis\" must be [pad, axis name, a number]";
    } else {
        why = "unknown event \"" + kind + "\"";
    }
    return false;
}

}  // namespace

bool RunRecording::Start(const std::string& path, const Header& h, std::string& error) {
    // A recording still open is closed first, or its file handle would be leaked when the pointer
    // is overwritten.
    Stop();
    auto& s = State();
    s.file = std::fopen(path.c_str(), "w");
    s.failed = false;
    if (!s.file) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    WriteLine({{"recording", kVersion},
               {"seed", h.seed},
               {"now", h.now},
               {"scene", h.scene},
               {"autopilot", h.autopilot},
               {"commands", h.commands},
               {"screen", {h.width, h.height, h.dpi}},
               {"saved", h.saved},
               {"services", h.services}});
    return true;
}

bool RunRecording::Stop() {
    auto& s = State();
    if (!s.file) return true;
    // fclose flushes what is still buffered, so a full disk may show only here. It stands left of
    // && to run even after an earlier write failed.
    const bool ok = std::fclose(s.file) == 0 && !s.failed;
    s.file = nullptr;
    return ok;
}

bool RunRecording::IsRecording() {
    return State().file != nullptr;
}

void RunRecording::Note(std::string_view kind, nlohmann::json value) {
    if (!IsRecording()) return;
    const World* world = World::Current();
    if (!world || world->InFrame()) return;  // the game's own, raised again on replay
    // Filed under the coming frame: with frameCount at 11 the line says 12, ahead of that frame's
    // own "dt" line.
    nlohmann::ordered_json line = {{"f", world->time().frameCount + 1}};
    if (kind == "pointer") {
        // value: {"pointer": kind, "at": [x, y]}, kept in that member order
        line["pointer"] = value["pointer"];
        line["at"] = value["at"];
    } else {
        line[std::string(kind)] = value;
    }
    WriteLine(line);
}

void RunRecording::FrameRan(long frame, float unscaledDt) {
    if (!IsRecording()) return;
    // The float widens to double exactly and is printed with enough digits to read back the same,
    // so a replay gets the identical frame length.
    WriteLine({{"f", frame}, {"dt", unscaledDt}});
}

bool RunRecording::Read(const std::string& path, Recording& out, std::string& error) {
    const auto text = ReadFileText(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    return ReadText(*text, path, out, error);
}

bool RunRecording::ReadText(std::string_view all, const std::string& path, Recording& out,
                            std::string& error) {
    // Earlier contents of `out` go first; after a failure it holds whatever was read up to the bad
    // line.
    out = Recording{};
    std::size_t number = 0, start = 0;
    long lastFrame = 0;
    bool haveHeader = false;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view lineText = all.substr(start, end - start);
        // Steps past the newline. A last line without one ends at all.size(), which puts `start`
        // beyond the end and finishes the loop.
        start = end + 1;
        // Blank lines are counted before being skipped, so the number in an error matches a text
        // editor's.
        ++number;
        if (lineText.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::string where = path + ":" + std::to_string(number);
        std::string why;
        auto line = ParseJson(lineText, where, &why);
        if (!line) {
            error = why;
            return false;
        }
        if (!line->is_object()) {
            error = where + ": expected a JSON object";
            return false;
        }
        if (!haveHeader) {
            if (!ReadHeader(*line, out.header, why)) {
                error = where + ": " + why;
                return false;
            }
            haveHeader = true;
            continue;
        }
        auto f = line->find("f");
        if (f == line->end() || !f->is_number_unsigned() || f->get<int64_t>() < 1 ||
            f->get<int64_t>() > 1'000'000'000) {
            error = where + ": \"f\" must be a frame number of 1 or more";
            return false;
        }
        Event event;
        event.frame = f->get<long>();
        int kinds = 0;
        for (auto it = line->begin(); it != line->end(); ++it) {
            // "at" belongs to a pointer event and isn't a kind of its own: f, pointer and at count
            // as one, f, back and key as two, f alone as none. With exactly one, event.kind is
            // that member's name.
            if (it.key() == "f" || it.key() == "at") continue;
            event.kind = it.key();
            ++kinds;
        }
        if (kinds != 1) {
            error = where + ": expected exactly one event besides \"f\"";
            return false;
        }
        if (!ValidEvent(event.kind, *line, why)) {
            error = where + ": " + why;
            return false;
        }
        // Frames come one after another; a frame's events come before it.
        const long expected = lastFrame + 1;
        // lastFrame moves only on a "dt". After frame 11 has run, several events may carry 12
        // until its "dt" closes it; a 13 before that, or another 11, is an error.
        if (event.frame != expected) {
            error = where + ": frame " + std::to_string(event.frame) + " out of order (expected " +
                    std::to_string(expected) + ")";
            return false;
        }
        // RecordingPlayer expects a pointer's kind and position together in one object; the other
        // kinds carry their bare value.
        event.value = event.kind == "pointer"
                          ? nlohmann::json{{"pointer", (*line)["pointer"]}, {"at", (*line)["at"]}}
                          : (*line)[event.kind];
        if (event.kind == "dt") lastFrame = event.frame;
        out.events.push_back(std::move(event));
    }
    if (!haveHeader) {
        error = path + ": empty: a recording starts with its header line";
        return false;
    }
    return true;
}

}  // namespace Engine
