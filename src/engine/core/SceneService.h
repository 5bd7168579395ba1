#pragma once

namespace engine {

// A per-scene subsystem (tweens, tasks, event system ...), created on first use through
// Scene::Service<T>() and destroyed with the scene after its objects.
class SceneService {
public:
    virtual ~SceneService() = default;
};

}  // namespace engine
