// Audio files become AudioClip assets of the resource system.
#include <string_view>
#include <vector>

#include "engine/assets/AssetLoaders.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

const bool registered = [] {
    AssetLoaders::Register({"AudioClip", AudioClip::Extensions(), [](const AssetSource& src) {
                                return std::vector<Ref<Asset>>{AudioClip::FromBytes(
                                    src.name, std::string_view(src.bytes), src.file.extension().string())};
                            }});
    return true;
}();

}  // namespace
}  // namespace engine
