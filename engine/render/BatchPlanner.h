#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Groups the quad commands of a pass into as few batches as the picture allows. A command joins
// the latest earlier batch of its draw state when no batch drawn between them overlaps it (by
// the bounding boxes of their commands in points), since drawing it earlier then changes no
// pixel; otherwise it opens a batch. Pipeline steps (callbacks) are barriers nothing moves
// across. Every batch is one range of `quads()`: the recorded quads themselves while no command
// moved, else a copy in batch order.
class BatchPlanner {
public:
    struct Batch {
        DrawState state;
        std::size_t first = 0;  // into quads()
        std::size_t count = 0;
    };
    // A batch to draw, or (when `isCallback`) the recorded callback `callback` to run.
    struct Step {
        bool isCallback = false;
        std::size_t callback = 0;
        Batch batch;
    };
    // How many batches back a command looks for one of its state.
    static constexpr std::size_t kLookback = 32;
    // How many areas a batch keeps for the overlap test; further commands widen the area they
    // widen least, so that a row of labels over a row of buttons stays apart from the next row.
    static constexpr std::size_t kAreasPerBatch = 16;

    // Starts a pass over `source`, the recorded quads the commands point into.
    void begin(std::span<const Quad> source);
    void addQuads(const DrawState& state, std::size_t first, std::size_t count);
    void addCallback(std::size_t callback);
    // Closes the last run of batches; the steps and quads are ready.
    void finish();

    const std::vector<Step>& steps() const { return steps_; }
    std::span<const Quad> quads() const {
        return copied_ ? std::span<const Quad>(quads_) : source_.first(planned_);
    }
    const FrameStats::BatchBreaks& breaks() const { return breaks_; }

private:
    struct Range {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct OpenBatch {
        DrawState state;
        Rect bounds;              // of all its commands
        std::vector<Rect> areas;  // together cover its commands
        std::vector<Range> ranges;

        bool overlaps(const Rect& rect) const;
        void cover(const Rect& rect);
    };

    Rect boundsOf(const Range& range) const;
    // The open batch the command may join, or the number of open batches when none.
    std::size_t batchToJoin(const DrawState& state, const Rect& bounds) const;
    void countBreak(const DrawState& state);
    void closeRun();
    // Appends the range to the planned quads, copying from the first one out of recorded order.
    void place(const Range& range);

    std::span<const Quad> source_;
    std::vector<OpenBatch> open_;
    std::size_t openCount_ = 0;  // open_ keeps its vectors' storage between runs
    std::vector<Step> steps_;
    std::vector<Quad> quads_;
    std::size_t planned_ = 0;  // quads placed so far
    bool copied_ = false;      // whether quads_ holds them
    FrameStats::BatchBreaks breaks_;
};

}  // namespace engine
