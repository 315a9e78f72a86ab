#include "engine/platform/svg_rasteriser.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/thread.hpp"
#include "engine/platform/textures.hpp"

namespace engine::platform {

SDL_Surface* RasteriseSvg(const std::string& document, int width, int height, const SvgBudget& budget,
                          std::string& why) {
    // Every element opens with '<'; so do comments and the prologue, which only makes the
    // count a little high.
    const auto elements = static_cast<std::size_t>(std::count(document.begin(), document.end(), '<'));
    if (elements > budget.mostElements) {
        why = "it has " + std::to_string(elements) + " elements, more than the " +
              std::to_string(budget.mostElements) + " a picture may have";
        return nullptr;
    }
    int w = width, h = height;
    if (w <= 0 || h <= 0) TextureCache::SvgStatedSize(document, w, h);
    if (w > budget.mostSide || h > budget.mostSide) {
        why = "its raster would be " + std::to_string(w) + "x" + std::to_string(h) + ", more than " +
              std::to_string(budget.mostSide) + " pixels a side";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!surface) why = IMG_GetError();
    return surface;
}

SvgRasteriser::~SvgRasteriser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [ticket, result] : done_)
        if (result.surface) SDL_FreeSurface(result.surface);
}

void SvgRasteriser::Start(std::uint64_t ticket, std::string document, int width, int height) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({ticket, std::move(document), width, height});
        if (!worker_.joinable()) worker_ = StartThread([this] { Work(); });
    }
    changed_.notify_all();
}

SvgRasteriser::Result SvgRasteriser::Take(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    const auto it = done_.find(ticket);
    if (it == done_.end()) return {};
    Result result = std::move(it->second);
    done_.erase(it);
    return result;
}

void SvgRasteriser::Drop(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(), [ticket](const Job& j) { return j.ticket == ticket; }),
                jobs_.end());
    if (const auto it = done_.find(ticket); it != done_.end()) {
        if (it->second.surface) SDL_FreeSurface(it->second.surface);
        done_.erase(it);
    } else if (busy_) {
        dropped_.insert(ticket);
    }
}

void SvgRasteriser::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SvgRasteriser::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        Result result;
        result.surface = RasteriseSvg(job.document, job.width, job.height, budget_, result.why);
        result.state = result.surface ? State::Ready : State::Failed;
        result.document = std::move(job.document);
        lock.lock();
        if (dropped_.erase(job.ticket) > 0) {
            if (result.surface) SDL_FreeSurface(result.surface);
        } else {
            done_[job.ticket] = std::move(result);
        }
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace engine::platform
