#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <vector>

#include "engine/backend/DrawTarget.h"

namespace engine {

// A frame's drawing, recorded and then played into the target. Playing starts at the last
// opaque picture that covers the whole target unclipped (a full-screen background, the
// captured screen of the glitch): what lies under it would be painted over anyway, so it is
// never drawn. Nor is a quad wholly outside the target.
class DrawList {
public:
    using Vertex = DrawTarget::Vertex;

    void Reset(int width, int height);
    void SetClip(const SDL_Rect* clip);
    void DrawQuad(DrawTarget::Picture* picture, bool opaque, const Vertex (&v)[4]);
    void DrawGlitch(DrawTarget::Picture* picture, bool opaque, const Vertex (&v)[4], const DrawTarget::Glitch& glitch);
    void BeginLayer(DrawTarget::Picture* layer);
    void EndLayer();

    // Plays what was recorded from the last full cover on, then empties the list; what was
    // played is kept as the last frame.
    void PlayInto(DrawTarget& target);
    // Whether what was recorded since Reset is what the last frame played, command for command.
    bool SameAsLast() const;
    // Commands left out by the last play.
    std::size_t Culled() const { return culled_; }

private:
    enum class Op { Clip, NoClip, Quad, Glitch, BeginLayer, EndLayer };
    struct Command {
        Op op;
        DrawTarget::Picture* picture = nullptr;
        bool opaque = false;
        Vertex v[4]{};
        SDL_Rect clip{};
        std::size_t glitch = 0;  // into glitches_
    };

    bool Covers(const Vertex (&v)[4], bool opaque, const DrawTarget::Picture* picture) const;
    bool Outside(const Vertex (&v)[4]) const;
    static bool Same(const Command& a, const Command& b);

    std::vector<Command> commands_;
    std::vector<DrawTarget::Glitch> glitches_;
    std::vector<Command> lastCommands_;
    std::vector<DrawTarget::Glitch> lastGlitches_;
    bool played_ = false;  // there is a last frame
    int width_ = 0;
    int height_ = 0;
    bool clipped_ = false;
    bool inLayer_ = false;
    std::size_t lastCover_ = 0;  // index of the command to start at
    std::size_t culled_ = 0;
};

}  // namespace engine
