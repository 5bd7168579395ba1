/*
 * Reads shipped text files through a queued job: the root and path are checked at the call, the
 * file only when the job runs.
 */
#include "engine/assets/StreamingAssets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AsyncLoadQueue.h"
#include "engine/assets/ResourcePath.h"

namespace engine {

namespace {
std::filesystem::path& RootRef() {
    static std::filesystem::path root;  // empty until the program sets it
    return root;
}
}  // namespace

const std::filesystem::path& StreamingAssets::Root() { return RootRef(); }

void StreamingAssets::SetRoot(std::filesystem::path root) {
    // An empty root is kept empty, since ReadTextAsync takes that as no folder set.
    RootRef() = root.empty() ? std::filesystem::path() : std::filesystem::absolute(root).lexically_normal();
}

Ref<AsyncLoad<std::string>> StreamingAssets::ReadTextAsync(std::string_view uri) {
    if (Root().empty()) throw std::logic_error("no shipped-data folder is set");
    std::filesystem::path file = ResourcePath::Under(Root(), uri, "the shipped-data folder");
    auto request = MakeRef<AsyncLoad<std::string>>();
    request->SetName(std::string(uri));
    // The job holds its own reference to the request, so the caller may drop theirs.
    AsyncLoadQueue::Post([request, file] {
        std::error_code ec;
        // With an error code, a failed lookup gives false instead of throwing.
        if (!std::filesystem::is_regular_file(file, ec)) {
            request->Fail("cannot read " + file.string() + ": file not found");
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        // An empty file sets the fail bit on buf, not in, so it completes with empty text.
        if (!in || in.bad()) {
            request->Fail("cannot read " + file.string());
            return;
        }
        request->Complete(std::move(buf).str());
    });
    return request;
}

}  // namespace engine
