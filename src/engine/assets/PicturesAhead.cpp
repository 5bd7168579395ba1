#include "engine/assets/PicturesAhead.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <thread>

#include "engine/assets/PlainPng.h"

namespace engine {

namespace {

struct Decoded {
    std::string bytes;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool ok = false;
};

// Touched by the main thread only; the workers fill their own slots.
struct State {
    int holds = 0;
    std::map<std::string, Decoded> waiting;
    std::size_t taken = 0;
};

State& S() {
    static State s;
    return s;
}

// A phone has a few big cores; more threads only add memory held at once.
constexpr unsigned kMostThreads = 4;

void DecodeOne(const std::filesystem::path& file, Decoded& d) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    d.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    d.ok = PlainPng::Read(d.bytes, d.width, d.height, d.rgba);
}

}  // namespace

PicturesAhead::Hold::Hold() { ++S().holds; }

PicturesAhead::Hold::~Hold() {
    if (--S().holds == 0) S().waiting.clear();
}

void PicturesAhead::Decode(const std::vector<std::filesystem::path>& files) {
    State& s = S();
    if (s.holds == 0) return;
    std::vector<std::filesystem::path> todo;
    for (const auto& f : files) {
        if (!s.waiting.count(f.string()) && std::find(todo.begin(), todo.end(), f) == todo.end()) todo.push_back(f);
    }
    if (todo.empty()) return;
    std::vector<Decoded> done(todo.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < todo.size();) DecodeOne(todo[i], done[i]);
        } catch (const std::exception&) {
            // Out of memory or the like: what is left is decoded as before, one at a time.
            next = todo.size();
        }
    };
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    auto threads = std::min<std::size_t>({todo.size(), cores, kMostThreads});
    std::vector<std::thread> pool;
    try {
        for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones made share the work.
    }
    work();
    for (auto& t : pool) t.join();
    for (std::size_t i = 0; i < todo.size(); ++i) {
        if (done[i].ok) s.waiting.emplace(todo[i].string(), std::move(done[i]));
    }
}

bool PicturesAhead::Take(const std::string& file, const std::string& bytes, int& width, int& height,
                         std::vector<std::uint8_t>& rgba) {
    auto& waiting = S().waiting;
    auto it = waiting.find(file);
    if (it == waiting.end()) return false;
    Decoded d = std::move(it->second);
    waiting.erase(it);
    if (d.bytes != bytes) return false;  // the file changed since
    width = d.width;
    height = d.height;
    rgba = std::move(d.rgba);
    ++S().taken;
    return true;
}

std::size_t PicturesAhead::Waiting() { return S().waiting.size(); }

std::size_t PicturesAhead::Taken() { return S().taken; }

}  // namespace engine
