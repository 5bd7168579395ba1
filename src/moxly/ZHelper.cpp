/*
 * Gathers independent helpers for fades, node trees, screen and world conversions, colour ramps,
 * hex steps and Base64 text. The only state kept here is the atomic GUID counter. Absent objects
 * are treated in two ways: the fades and conversions throw through Need, while Destroy and
 * Traverse return quietly. Fade lengths come from the UI manager and screen sizes are read on each
 * call, so results follow the current settings.
 */
#include "moxly/ZHelper.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/FormatError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "moxly/managers/ZMgrUI.h"

namespace moxly {

std::atomic<std::int32_t> ZHelper::guidCount{1000000};

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every character outside the alphabet gives -1, '=' included, which is how Base64Decode rejects
// padding in the wrong place.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Copies well-formed UTF-8 and puts U+FFFD for each maximal ill-formed part.
std::string SanitiseUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // A lead byte that matches no case below, such as 0xC0 or 0xF5, leaves need at 0 and is
        // replaced on its own.
        int need = 0;
        // These bounds apply to the first continuation byte only. The narrowed ones shut out
        // overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) need = 1;
        else if (b == 0xE0) { need = 2; lo = 0xA0; }
        else if (b >= 0xE1 && b <= 0xEC) need = 2;
        else if (b == 0xED) { need = 2; hi = 0x9F; }
        else if (b >= 0xEE && b <= 0xEF) need = 2;
        else if (b == 0xF0) { need = 3; lo = 0x90; }
        else if (b >= 0xF1 && b <= 0xF3) need = 3;
        else if (b == 0xF4) { need = 3; hi = 0x8F; }
        std::size_t j = i + 1;
        bool ok = need > 0;
        // On failure the loop header still advances j, so j - 1 is the byte that did not fit. For
        // E2 82 41, the 41 fails at index 2 and j ends at 3; one U+FFFD is written and reading
        // resumes at the 41.
        for (int k = 0; ok && k < need; ++k, ++j) {
            unsigned char lower = k == 0 ? lo : 0x80;
            unsigned char upper = k == 0 ? hi : 0xBF;
            if (j >= n || s[j] < lower || s[j] > upper) ok = false;
        }
        if (ok) {
            out.append(bytes, i, j - i);
            i = j;
        } else {
            out += "\xEF\xBF\xBD";
            // Skip the lead byte and the continuation bytes that were still valid.
            i = (need > 0 && j - 1 > i) ? j - 1 : i + 1;
        }
    }
    return out;
}

template <class T>
T& Need(T* p, const char* what) {
    // A pointer can be non-null and still name a destroyed object, so both are checked.
    if (p == nullptr || !p->IsAlive()) throw engine::NullReferenceError(std::string("ZHelper: ") + what + " is absent");
    return *p;
}

float ScreenW() { return static_cast<float>(engine::Screen::Width()); }
float ScreenH() { return static_cast<float>(engine::Screen::Height()); }

float FadeDuration() { return ZMgrUI::Instance().TweenDuration; }

// The fades of groups and graphics differ only in the alpha they drive.
template <class T>
engine::Tween FadeOut(T* target, const char* what) {
    T& t = Need(target, what);
    engine::Tweens::Kill(&t, false);
    // The completion callback holds a handle to the node, which may be destroyed before the fade
    // ends.
    engine::Ref<engine::Node> node = t.NodeRef();
    return engine::TweenAlpha(t, 0.0f, FadeDuration()).OnComplete([node] {
        if (node) node->SetActive(false);
    });
}

template <class T>
engine::Tween FadeIn(T* target, bool isDirect, const char* what) {
    T& t = Need(target, what);
    // A fade-out still running would switch the node off at its end, so it is killed before the
    // node is shown.
    engine::Tweens::Kill(&t, false);
    const float duration = isDirect ? 0.0f : FadeDuration();
    engine::Node& node = t.GetNode();
    // Only a hidden node starts from 0; one already visible continues from its present alpha and
    // does not flash. This comes before activation so that the old alpha is not shown.
    if (!node.ActiveSelf()) t.SetAlpha(0);
    node.SetActive(true);
    return engine::TweenAlpha(t, 1.0f, duration);
}

}  // namespace

engine::Tween ZHelper::FadeOutCGroup(engine::CanvasGroup* cgroup) { return FadeOut(cgroup, "cgroup"); }
engine::Tween ZHelper::FadeInCGroup(engine::CanvasGroup* cgroup, bool isDirect) {
    return FadeIn(cgroup, isDirect, "cgroup");
}
engine::Tween ZHelper::FadeOutUIGraphic(engine::Graphic* graphic) { return FadeOut(graphic, "graphic"); }
engine::Tween ZHelper::FadeInUIGraphic(engine::Graphic* graphic, bool isDirect) {
    return FadeIn(graphic, isDirect, "graphic");
}

void ZHelper::Destroy(engine::Node* obj) {
    // An object whose removal is only pending still exists: it is renamed like any other.
    if (obj == nullptr || !obj->IsAlive()) return;
    // From here a lookup by the old name misses the object, even while its removal is pending.
    obj->SetName(DesStr);
    obj->Destroy();
}

engine::EventTriggerEntry ZHelper::EventEntry(engine::EventTriggerType eventID, engine::EventTriggerEntry::Callback action) {
    engine::EventTriggerEntry entry;
    entry.eventID = eventID;
    entry.callback.push_back(std::move(action));
    return entry;
}

void ZHelper::Traverse(engine::Node* parent, const std::function<void(engine::Node&)>& dofunc) {
    if (parent == nullptr || !parent->IsAlive()) return;
    // dofunc may destroy the node it receives; the handle keeps it valid for the loop below.
    engine::Ref<engine::Node> keep(parent);
    dofunc(*parent);
    // The count is read on each pass, so children that dofunc appends to this node are visited
    // too.
    for (int i = 0; i < parent->ChildCount(); ++i) {
        Traverse(parent->Child(i).Get(), dofunc);
    }
}

engine::Vec3 ZHelper::ScreenPointToPlanePoint(const engine::Camera* cam, engine::Vec2 screenPos, float planeY,
                                              const engine::Camera* camReal) {
    const engine::Camera& c = Need(cam, "cam");
    const engine::Ray ray = c.ScreenPointToRay(screenPos);
    // A ray parallel to the plane never meets it; the caller gets the world origin and a warning.
    if (ray.direction.y == 0) {
        engine::Log::Warning("Can't get point");
        return {0, 0, 0};
    }
    // With the origin at y = 10, direction y = -0.5 and planeY = 0, t is 20. A negative t, for a
    // plane behind the camera, is used as it is.
    const float t = (planeY - ray.origin.y) / ray.direction.y;
    engine::Vec3 p = ray.origin + ray.direction * t;
    // The whole offset between the cameras is added, height included, so the result stays on
    // planeY only when both are equally high.
    if (camReal != nullptr && camReal->IsAlive()) p += camReal->GetNode().Position() - c.GetNode().Position();
    return p;
}

engine::Vec3 ZHelper::ScreenPointToPlanePoint2D(const engine::Camera* cam, engine::Vec2 screenPos, float planeZ) {
    const engine::Camera& c = Need(cam, "cam");
    const engine::Vec3 at = c.GetNode().Position();
    // h is half the visible height at planeZ. A 60 degree view 10 units away gives about 5.77, so
    // a 1080 pixel screen has k of about 93.5 pixels per unit. The camera's rotation plays no
    // part.
    const float h = c.orthographic ? c.orthographicSize
                                   : std::tan(c.fieldOfView * 0.5f / 180.0f * 3.14159265358979f) * (planeZ - at.z);
    if (h == 0 || !std::isfinite(h)) return {at.x, at.y, planeZ};
    const float k = ScreenH() / (2 * h);
    const float halfW = static_cast<float>(engine::Screen::Width() / 2);
    const float halfH = static_cast<float>(engine::Screen::Height() / 2);
    return {(screenPos.x - halfW) / k + at.x, (screenPos.y - halfH) / k + at.y, planeZ};
}

engine::Vec2 ZHelper::ScreenPointTransToRect(engine::Vec2 pos, const engine::Node* refRect, const engine::Camera* cam) {
    const engine::Node& rect = Need(refRect, "refRect");
    engine::Vec2 l{0, 0};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, pos, cam, l)) l = {0, 0};
    const float w = ScreenW(), h = ScreenH();
    const float r = rect.LocalRect().height;
    // A rect without height would divide by zero; the screen centre is returned instead.
    if (r == 0) return {w * 0.5f, h * 0.5f};
    // The rect's own width is ignored in favour of its height times the screen's aspect. On a 1920
    // x 1080 screen with r = 540 the width counts as 960, so local (240, 135) becomes (1440, 810).
    return {(l.x / (r * w / h) + 0.5f) * w, (l.y / r + 0.5f) * h};
}

engine::Vec2 ZHelper::ScreenPointTransFromRect(engine::Vec2 pos, const engine::Node* refRect,
                                               const engine::Camera* cam) {
    const engine::Node& rect = Need(refRect, "refRect");
    const float w = ScreenW(), h = ScreenH();
    const float r = rect.LocalRect().height;
    // Undoes ScreenPointTransToRect: with the same sizes, (1440, 810) gives 960 * 0.25 = 240 and
    // 540 * 0.25 = 135.
    const engine::Vec3 l{r * w / h * (pos.x / w - 0.5f), r * (pos.y / h - 0.5f), 0};
    const engine::Vec3 world = rect.TransformPoint(l);
    // The same camera rule as the way in, so that the two are inverses under any canvas.
    return engine::RectTransformUtility::WorldToScreenPoint(engine::RectTransformUtility::EffectiveCamera(rect, cam),
                                                            world);
}

engine::Vec2 ZHelper::GetFixedWorldPosition(const engine::Node* rtransRef, const engine::Node* rtransTarget) {
    const engine::Node& ref = Need(rtransRef, "rtransRef");
    const engine::Node& target = Need(rtransTarget, "rtransTarget");
    auto canvas = ref.GetComponentInParent<engine::Canvas>();
    if (!canvas) {
        engine::Log::Error("No Canvas");
        return {0, 0};
    }
    const float s = canvas->GetNode().LocalScale().x;
    const engine::Vec3 refPos = ref.Position();
    const engine::Vec2 refSize = ref.SizeDelta(), refPivot = ref.Pivot(), size = target.SizeDelta();
    const float left = refPos.x - s * refSize.x * refPivot.x;
    const float bottom = refPos.y - s * refSize.y * refPivot.y;
    // c and e are the target's right and bottom edges when it hangs below the reference, left
    // edges aligned. With left = 100, bottom = 200, scale 1 and a 300 x 80 target they are 400 and
    // 120.
    float c = left + s * size.x;
    float e = bottom - s * size.y;
    const engine::Vec2 corner = engine::RectTransformUtility::WorldToScreenPoint(nullptr, {c, e, 0});
    // Past the right screen edge, the target is aligned to the reference's right edge instead;
    // below the screen, it moves on top of the reference. Each axis is adjusted once and the
    // opposite side is not tested.
    if (corner.x > ScreenW()) c = left + s * refSize.x;
    if (corner.y < 0) e = bottom + s * refSize.y;
    // Steps back from the bottom right corner by half the size, so the result is the target's
    // centre whatever its pivot.
    const engine::Vec3 centre{c - s * size.x * 0.5f, e + s * size.y * 0.5f, 0};
    const engine::Vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
    const engine::Node* parent = target.Parent();
    engine::Vec3 world;
    if (parent == nullptr ||
        !engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*parent, screen, nullptr, world)) {
        return {0, 0};
    }
    return {world.x, world.y};
}

float ZHelper::LinearToTarget(float now, float target, float speedPerSecond) {
    const float step = engine::Time::Delta() * speedPerSecond;
    // Closer than one step, the target itself is returned, so the value cannot overshoot and swing
    // around it: from 9.9 towards 10 with a step of 0.2 gives 10.
    if (std::fabs(target - now) < step) return target;
    return now < target ? now + step : now - step;
}

engine::Color ZHelper::ColorByPercent(float nowP, std::span<const float> cpercents,
                                      std::span<const engine::Color> colors) {
    if (cpercents.empty() || colors.empty()) {
        engine::Log::Warning("Wrong Color List!");
        throw std::out_of_range("ZHelper::ColorByPercent: the percent and colour lists must not be empty");
    }
    // The two lists pair up by index, and a shorter colour list throws only when a missing colour
    // is actually needed.
    auto colorAt = [&](std::size_t i) -> const engine::Color& {
        if (i >= colors.size()) {
            throw std::out_of_range("ZHelper::ColorByPercent: no colour at index " + std::to_string(i) + " of " +
                                    std::to_string(colors.size()));
        }
        return colors[i];
    };
    // Finds the first stop strictly above nowP, which requires ascending percents. For stops 0,
    // 0.5, 1 and nowP = 0.75, i is 2 and t is 0.5, halfway between colours 1 and 2.
    std::size_t i = 0;
    while (i < cpercents.size() && !(cpercents[i] > nowP)) ++i;
    if (i == cpercents.size()) return colorAt(cpercents.size() - 1);
    if (i == 0) return colorAt(0);
    // cpercents[i - 1] <= nowP < cpercents[i], so the divisor is positive.
    const float t = std::clamp((nowP - cpercents[i - 1]) / (cpercents[i] - cpercents[i - 1]), 0.0f, 1.0f);
    return engine::Color::Lerp(colorAt(i - 1), colorAt(i), t);
}

engine::Vec2Int ZHelper::HexCellChange(engine::Vec2Int startCell, int direction) {
    // o is 1 on odd rows, negative ones included, because those rows sit half a cell further along
    // x. Direction 1 leads from (2, 2) to (2, 3) but from (2, 3) to (3, 4). Directions three apart
    // undo each other.
    const int o = startCell.y & 1;
    const auto add = engine::Vec2Int::Add;
    const int x = startCell.x, y = startCell.y;
    switch (direction) {
        case 1: return {add(x, o), add(y, 1)};
        case 2: return {add(x, 1), y};
        case 3: return {add(x, o), add(y, -1)};
        case 4: return {add(x, o - 1), add(y, -1)};
        case 5: return {add(x, -1), y};
        case 6: return {add(x, o - 1), add(y, 1)};
        default: return startCell;
    }
}

void ZHelper::ParticleSetSpeed(engine::Node* particleRoot, float speed) {
    if (particleRoot == nullptr || !particleRoot->IsAlive()) {
        throw engine::NullReferenceError("ZHelper::ParticleSetSpeed: particleRoot is absent");
    }
    for (auto& ps : particleRoot->GetComponentsInChildren<engine::ParticleSystem>(false)) ps->SetSimulationSpeed(speed);
}

// fetch_add returns the old value, so the first result is 1000001, and threads calling at the same
// time get different numbers.
std::int32_t ZHelper::GUID() { return guidCount.fetch_add(1) + 1; }

std::string ZHelper::Base64Encode(std::string_view str) {
    std::string out;
    out.reserve((str.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The step through unsigned char stops bytes from 0x80 up from being sign-extended over their
    // neighbours in the group.
    auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(str[k])); };
    for (; i + 3 <= str.size(); i += 3) {
        std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += base64Alphabet[v >> 18 & 63];
        out += base64Alphabet[v >> 12 & 63];
        out += base64Alphabet[v >> 6 & 63];
        out += base64Alphabet[v & 63];
    }
    const std::size_t rest = str.size() - i;
    // One byte left fills two characters, its missing low bits being zero: "M" becomes "TQ==".
    if (rest == 1) {
        std::uint32_t v = byte(i) << 16;
        out += base64Alphabet[v >> 18 & 63];
        out += base64Alphabet[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        // Two bytes left fill three characters: "Ma" becomes "TWE=".
        std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8;
        out += base64Alphabet[v >> 18 & 63];
        out += base64Alphabet[v >> 12 & 63];
        out += base64Alphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string ZHelper::Base64Decode(std::string_view str) {
    std::string chars;
    chars.reserve(str.size());
    for (char c : str) {
        // White space is removed before the length check, so text wrapped over several lines is
        // accepted.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        chars += c;
    }
    if (chars.size() % 4 != 0) throw engine::FormatError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    while (padding < 2 && padding < chars.size() && chars[chars.size() - 1 - padding] == '=') ++padding;
    std::string bytes;
    bytes.reserve(chars.size() / 4 * 3);
    for (std::size_t i = 0; i < chars.size(); i += 4) {
        std::uint32_t v = 0;
        const bool last = i + 4 == chars.size();
        // Only the last group may be short: "TQ==" has 2 used characters and yields one byte.
        const std::size_t used = last ? 4 - padding : 4;
        for (std::size_t k = 0; k < 4; ++k) {
            int d = 0;
            if (k < used) {
                d = Base64Value(chars[i + k]);
                if (d < 0) throw engine::FormatError("Base64 text holds an invalid character");
            }
            // Padding places shift in zeros, which keeps the group 24 bits wide for the extraction
            // below.
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        bytes += static_cast<char>(v >> 16 & 0xFF);
        if (used > 2) bytes += static_cast<char>(v >> 8 & 0xFF);
        if (used > 3) bytes += static_cast<char>(v & 0xFF);
    }
    // The result is meant as text: bytes that are not valid UTF-8 are replaced, so arbitrary
    // binary data does not survive a round trip.
    return SanitiseUtf8(bytes);
}

}  // namespace moxly
