#pragma once
// SVG pictures rasterised on a thread of their own, so a large document never holds up a frame.
// The thread sees only the bytes and the size it is handed and gives back a surface; the frame
// loop collects it the next time it asks for the picture. Every document is held to a budget: a
// bounded number of elements and a bounded pixel size, since the rasteriser's time and memory
// grow with both.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

struct SDL_Surface;

namespace engine::platform {

struct SvgBudget {
    // Our pictures hold a few hundred; a document of far more is not a picture of ours.
    std::size_t mostElements = 20000;
    // Per side of the raster: no screen shows more.
    int mostSide = 4096;
};

// The raster of `document` at width x height (0 x 0: its own size), or null with the reason.
// Refuses, before rasterising, a document beyond the budget's elements or a raster beyond its
// side.
SDL_Surface* RasteriseSvg(const std::string& document, int width, int height, const SvgBudget& budget,
                          std::string& why);

class SvgRasteriser {
public:
    explicit SvgRasteriser(SvgBudget budget = {}) : budget_(budget) {}
    // Waits for the document being rasterised; frees what was never collected.
    ~SvgRasteriser();
    SvgRasteriser(const SvgRasteriser&) = delete;
    SvgRasteriser& operator=(const SvgRasteriser&) = delete;

    // Queues a document under a ticket of the caller's.
    void Start(std::uint64_t ticket, std::string document, int width, int height);

    enum class State { Waiting, Ready, Failed };
    struct Result {
        State state = State::Waiting;
        SDL_Surface* surface = nullptr;  // Ready: the caller's to free
        std::string document;            // handed back, so the raster can be kept on disk
        std::string why;                 // Failed
    };
    // A ticket's result once, then it is forgotten; Waiting while it is queued or under way.
    Result Take(std::uint64_t ticket);
    // Forgets a ticket whose picture is no longer wanted.
    void Drop(std::uint64_t ticket);
    // Returns once every queued document is done (tests, and the end of a run).
    void Finish();

private:
    struct Job {
        std::uint64_t ticket = 0;
        std::string document;
        int width = 0, height = 0;
    };
    void Work();

    SvgBudget budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::map<std::uint64_t, Result> done_;
    std::set<std::uint64_t> dropped_;  // under way when dropped: freed as soon as done
    bool busy_ = false, stopping_ = false;
    std::thread worker_;  // started with the first job
};

}  // namespace engine::platform

namespace engine::platform {

// The document rewritten so that rasterising it gives only a part of the raster it would give at
// width x height: the part `cropWidth` x `cropHeight` pixels from (cropX, cropY), rows counted
// from the top. Its root element's view box becomes that part, in the document's own units, and
// its width and height the part's pixel size. Nothing when the root element does not give its
// size in pixels, or its view box is not of the same proportions (a picture fitted inside its
// box, which a part of the box would not keep).
std::optional<std::string> CropSvg(const std::string& document, int width, int height, int cropX, int cropY,
                                   int cropWidth, int cropHeight);

}  // namespace engine::platform
