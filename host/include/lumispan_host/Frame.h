// What one smart render of an instance renders from and into, what the host saw of it, and
// renders on several host threads at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "AE_Effect.h"
#include "lumispan_host/World.h"

namespace lumispan::host {

class Instance;

// The worlds of one smart render (the host's, not owned here) and its resolution. The input is
// the layer at that resolution; the output's origin is the world's own (World::SetOrigin).
struct RenderFrame {
    World* input = nullptr;
    World* output = nullptr;
    PF_RationalScale downsampleX{1, 1};
    PF_RationalScale downsampleY{1, 1};
};

// What the host saw of one smart render: the output record and its smart-render callbacks.
struct RenderReport {
    PF_OutData out{};
    int layerCheckouts = 0;  // checkout_layer_pixels calls, failed ones included
    int layerCheckins = 0;
    int outputCheckouts = 0;  // checkout_output calls, failed ones included
};

// A frame that owns its worlds.
struct OwnedFrame {
    std::unique_ptr<World> input;
    std::unique_ptr<World> output;
    PF_RationalScale downsampleX{1, 1};
    PF_RationalScale downsampleY{1, 1};

    RenderFrame View() const { return RenderFrame{input.get(), output.get(), downsampleX, downsampleY}; }
};

// The renders of one host thread: each render's result, in order, and the frame it rendered into.
struct ThreadRenders {
    std::vector<PF_Err> results;
    OwnedFrame frame;
};

// `threads` host threads render at once, each `frames` smart renders of the instance into a frame
// of its own, made by make(thread index) before any thread starts. Returns when all have ended;
// the wall time from the start of the renders to the end of the last goes to *seconds when given.
std::vector<ThreadRenders> RenderOnThreads(Instance& instance, int threads, int frames,
                                           const std::function<OwnedFrame(int)>& make, double* seconds = nullptr);

}  // namespace lumispan::host
