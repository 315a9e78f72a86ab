/*
 * Turns SVG text into surfaces, directly or on one worker thread, and can rewrite a document so
 * that only a part of its picture is rasterised. Start queues a job, the worker rasterises it with
 * the lock released and files the result under its ticket, and Take hands that result over once.
 * The queue, the results and the flags are shared under one mutex, and one condition variable
 * serves both the worker and whoever waits in Finish. A surface belongs to this code until Take
 * gives it away; Drop and the destructor free those not collected.
 */
#include "engine/platform/svg_rasteriser.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/thread.hpp"
#include "engine/platform/image_library.hpp"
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
    // The document's own size serves the check against the budget only; the loader below still
    // gets the width and height as they were asked for.
    if (w <= 0 || h <= 0) TextureCache::SvgStatedSize(document, w, h);
    if (w > budget.mostSide || h > budget.mostSide) {
        why = "its raster would be " + std::to_string(w) + "x" + std::to_string(h) + ", more than " +
              std::to_string(budget.mostSide) + " pixels a side";
        return nullptr;
    }
    // SDL reads straight from the document's memory without copying it, so the document has to
    // stay alive until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = image::LoadSizedSvg(rw, width, height);
    SDL_RWclose(rw);
    if (!surface) why = SDL_GetError();
    return surface;
}

namespace {

// An attribute of the tag: where it starts (at the space before its name), where it ends (past
// its closing quote), and its text.
struct Attribute {
    std::size_t begin = 0, end = 0;
    std::string text;
};
// A match counts only with white space before it and an equals sign and a quote right after it, so
// looking for "width" passes over "stroke-width". A value whose quote never closes ends the search
// with nothing.
std::optional<Attribute> FindAttribute(const std::string& tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || eq + 1 >= tag.size() ||
            tag[eq] != '=')
            continue;
        const char quote = tag[eq + 1];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t close = tag.find(quote, eq + 2);
        if (close == std::string::npos) return std::nullopt;
        return Attribute{at - 1, close + 1, tag.substr(eq + 2, close - eq - 2)};
    }
    return std::nullopt;
}

// A length in pixels: a bare number or "px".
bool Pixels(const std::optional<Attribute>& a, double& out) {
    if (!a) return false;
    const char* begin = a->text.c_str();
    char* end = nullptr;
    // What follows the number decides: "120" and "120px" give 120, while "50%" and "3em" are
    // refused, as they are no pixel sizes.
    out = std::strtod(begin, &end);
    if (end == begin) return false;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    return (unit.empty() || unit == "px") && out > 0;
}

}  // namespace

// Works on the text of the root tag alone: reads its size and view box, works out how many
// document units one pixel covers, and puts a new size and view box in place of the old. What
// stands before and after the tag is copied unchanged.
std::optional<std::string> CropSvg(const std::string& document, int width, int height, int cropX, int cropY,
                                   int cropWidth, int cropHeight) {
    if (width <= 0 || height <= 0 || cropWidth <= 0 || cropHeight <= 0) return std::nullopt;
    const std::size_t open = document.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = document.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    std::string tag = document.substr(open, close - open);
    const auto w = FindAttribute(tag, "width"), h = FindAttribute(tag, "height");
    const auto box = FindAttribute(tag, "viewBox"), aspect = FindAttribute(tag, "preserveAspectRatio");
    double ownW = 0, ownH = 0, vx = 0, vy = 0, vw = 0, vh = 0;
    if (box) {
        std::string numbers = box->text;
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        if (std::sscanf(numbers.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) != 4 || vw <= 0 || vh <= 0)
            return std::nullopt;
    }
    // A size that is given must be in pixels; one that is left out is taken from the view box, so
    // without a view box both are needed.
    if (w ? !Pixels(w, ownW) : !box) return std::nullopt;
    if (h ? !Pixels(h, ownH) : !box) return std::nullopt;
    if (!w) ownW = vw;
    if (!h) ownH = vh;
    if (!box) {
        vw = ownW;
        vh = ownH;
    }
    // The tolerance is relative. A size of 100x50 with a view box of 200x100 passes, both being 2
    // to 1; a view box of 100x100 is refused.
    if (std::abs(vw / vh - ownW / ownH) > 1e-4 * (ownW / ownH)) return std::nullopt;

    // The whole raster: the picture fitted inside the size, rounded up, then stretched over it.
    const double scale = std::min(width / ownW, height / ownH);
    const double rasterW = std::ceil(ownW * scale), rasterH = std::ceil(ownH * scale);
    // Document units per pixel of the size asked for.
    const double ux = rasterW / width / scale * (vw / ownW), uy = rasterH / height / scale * (vh / ownH);

    // Out with the old size; the new one goes first, where the rest cannot shadow it.
    std::vector<Attribute> gone;
    for (const auto* a : {&w, &h, &box, &aspect})
        if (*a) gone.push_back(**a);
    // Erased from the back to the front, so the positions of those still to go stay right.
    std::sort(gone.begin(), gone.end(), [](const Attribute& a, const Attribute& b) { return a.begin > b.begin; });
    for (const Attribute& a : gone) tag.erase(a.begin, a.end - a.begin);
    char size[256];
    // Without "none" the part would be fitted inside its box with its proportions kept, and the
    // stretch worked into the units would be lost.
    std::snprintf(size, sizeof size, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  cropWidth, cropHeight, vx + cropX * ux, vy + cropY * uy, cropWidth * ux, cropHeight * uy);
    // Four is the length of "<svg", which the erasing leaves alone, since an attribute starts
    // after it.
    tag.insert(4, size);
    return document.substr(0, open) + tag + document.substr(close);
}

SvgRasteriser::~SvgRasteriser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued documents are given up; only the one under way is waited for. The lock is let go
        // before the join because the worker needs it to finish.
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
        // The new thread waits for the mutex held here, so it first looks at the queue with this
        // job already in it.
        if (!worker_.joinable()) worker_ = StartThread([this] { Work(); });
    }
    changed_.notify_all();
}

SvgRasteriser::Result SvgRasteriser::Take(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    const auto it = done_.find(ticket);
    // A ticket that was never started, or was already taken, also reads as Waiting, so a caller
    // should stop asking once it has its result.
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
        // With the entry gone nobody could reach the surface any more, so it is freed first.
        if (it->second.surface) SDL_FreeSurface(it->second.surface);
        done_.erase(it);
    } else if (busy_) {
        dropped_.insert(ticket);
    }
}

void SvgRasteriser::Finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as the last job leaves it before it is rasterised. The results
    // stay to be taken.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SvgRasteriser::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock that took the job out, so Finish cannot find the queue empty and
        // the worker idle in between.
        busy_ = true;
        // Rasterising is the slow part; with the lock released, Start, Take and Drop do not wait
        // for it.
        lock.unlock();
        Result result;
        result.surface = RasteriseSvg(job.document, job.width, job.height, budget_, result.why);
        result.state = result.surface ? State::Ready : State::Failed;
        // Moved only now, because the rasteriser was reading it until here.
        result.document = std::move(job.document);
        lock.lock();
        // The ticket was dropped while its picture was being made, so nobody will collect the
        // surface.
        if (dropped_.erase(job.ticket) > 0) {
            if (result.surface) SDL_FreeSurface(result.surface);
        } else {
            done_[job.ticket] = std::move(result);
        }
        busy_ = false;
        // Wakes Finish, which waits on the same variable as this loop.
        changed_.notify_all();
    }
}

}  // namespace engine::platform
