/*
 * Plans the drawing of one pass by collecting quad ranges into batches and laying the quads out so
 * that each batch is contiguous. The caller runs begin, then addQuads and addCallback in recorded
 * order, then finish. addQuads just files ranges under open batches; a callback or finish closes
 * the run, and only then are steps emitted and quads placed, so the results are complete after
 * finish.
 */
#include "engine/render/BatchPlanner.h"

#include <algorithm>

namespace engine {
namespace {

// Strict: rectangles that only touch share no pixel centre.
bool intersects(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

float area(const Rect& rect) {
    return rect.size.width * rect.size.height;
}

// How much `covered` grows when it takes in `rect`.
float growth(const Rect& covered, const Rect& rect) {
    return area(covered.unionWithRect(rect)) - area(covered);
}

}  // namespace

bool BatchPlanner::OpenBatch::overlaps(const Rect& rect) const {
    // The bounds reject distant rectangles cheaply; the areas then decide, since the bounds may
    // also span gaps between commands.
    return intersects(bounds, rect) &&
           std::any_of(areas.begin(), areas.end(),
                       [&rect](const Rect& covered) { return intersects(covered, rect); });
}

void BatchPlanner::OpenBatch::cover(const Rect& rect) {
    bounds = bounds.unionWithRect(rect);
    if (areas.size() < kAreasPerBatch) {
        areas.push_back(rect);
        return;
    }
    // With the list full, the area that grows least is widened, the earliest one on a tie. It may
    // then cover space no command uses, which can cost a join but cannot hide an overlap.
    Rect* widened = &areas.front();
    float leastGrowth = growth(*widened, rect);
    for (Rect& covered : areas) {
        const float grown = growth(covered, rect);
        if (grown < leastGrowth) {
            widened = &covered;
            leastGrowth = grown;
        }
    }
    *widened = widened->unionWithRect(rect);
}

void BatchPlanner::begin(std::span<const Quad> source) {
    // Only a view is kept, so the recorded quads must stay alive and unchanged until the plan has
    // been used.
    source_ = source;
    openCount_ = 0;
    steps_.clear();
    quads_.clear();
    planned_ = 0;
    copied_ = false;
    breaks_ = {};
}

Rect BatchPlanner::boundsOf(const Range& range) const {
    // Reads the first quad before the loop, so the range must start at an existing quad. All four
    // corners are compared because a rotated or flipped quad can have any of them outermost.
    const QuadVertex& start = source_[range.first].bottomLeft;
    float minX = start.position.x;
    float maxX = minX;
    float minY = start.position.y;
    float maxY = minY;
    for (const Quad& quad : source_.subspan(range.first, range.count)) {
        for (const QuadVertex* vertex :
             {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            minX = std::min(minX, vertex->position.x);
            maxX = std::max(maxX, vertex->position.x);
            minY = std::min(minY, vertex->position.y);
            maxY = std::max(maxY, vertex->position.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::size_t BatchPlanner::batchToJoin(const DrawState& state, const Rect& bounds) const {
    // With 40 open batches this is 8, so indexes 39 down to 8 are searched, 32 batches in all.
    const std::size_t oldest = openCount_ > kLookback ? openCount_ - kLookback : 0;
    for (std::size_t index = openCount_; index > oldest; --index) {
        const OpenBatch& batch = open_[index - 1];
        // The state is compared before the overlap because a command may overlap the batch it
        // joins: its quads are appended behind the earlier ones and still draw over them.
        if (batch.state == state) {
            return index - 1;
        }
        if (batch.overlaps(bounds)) {
            break;
        }
    }
    return openCount_;
}

void BatchPlanner::addQuads(const DrawState& state, std::size_t first, std::size_t count) {
    const Range range{first, count};
    const Rect bounds = boundsOf(range);
    const std::size_t join = batchToJoin(state, bounds);
    if (join < openCount_) {
        OpenBatch& batch = open_[join];
        batch.cover(bounds);
        batch.ranges.push_back(range);
        return;
    }
    // Must run before the new batch is opened, as it compares the state with the last open one.
    countBreak(state);
    if (openCount_ == open_.size()) {
        open_.emplace_back();
    }
    OpenBatch& batch = open_[openCount_++];
    batch.state = state;
    batch.bounds = bounds;
    // assign drops what an earlier run left in this reused slot.
    batch.areas.assign(1, bounds);
    batch.ranges.assign(1, range);
}

void BatchPlanner::countBreak(const DrawState& state) {
    if (openCount_ == 0) {
        return;
    }
    const DrawState& last = open_[openCount_ - 1].state;
    // One break is counted per new batch, under the first difference found: a change of both
    // texture and program counts as texture.
    if (last.texture != state.texture) {
        ++breaks_.texture;
    } else if (last.program != state.program) {
        ++breaks_.program;
    } else {
        ++breaks_.blend;
    }
}

void BatchPlanner::addCallback(std::size_t callback) {
    if (openCount_ > 0) {
        ++breaks_.callback;
    }
    // The batches collected so far must become steps before the callback's own step, so that they
    // draw before it runs.
    closeRun();
    steps_.push_back({true, callback, {}});
}

void BatchPlanner::finish() {
    closeRun();
}

void BatchPlanner::closeRun() {
    for (std::size_t index = 0; index < openCount_; ++index) {
        const OpenBatch& batch = open_[index];
        Step step;
        step.batch = {batch.state, planned_, 0};
        for (const Range& range : batch.ranges) {
            place(range);
        }
        step.batch.count = planned_ - step.batch.first;
        steps_.push_back(step);
    }
    openCount_ = 0;
}

void BatchPlanner::place(const Range& range) {
    // Copying starts at the first range out of place. If batch A holds quads 0-3 and 6-9 and batch
    // B holds 4-5, A's first range matches planned_ and copies nothing; its second starts at 6
    // while planned_ is 4, so quads 0-3 are copied, then 6-9, and later 4-5. A becomes first 0,
    // count 8, and B first 8, count 2.
    if (copied_ || range.first != planned_) {
        if (!copied_) {
            copied_ = true;
            quads_.assign(source_.begin(), source_.begin() + static_cast<std::ptrdiff_t>(planned_));
        }
        const auto from = source_.begin() + static_cast<std::ptrdiff_t>(range.first);
        quads_.insert(quads_.end(), from, from + static_cast<std::ptrdiff_t>(range.count));
    }
    planned_ += range.count;
}

}  // namespace engine
