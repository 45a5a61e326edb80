// The layer an effect instance is applied to, as the host's checkouts see it. (The pixels come
// with the render.)
#pragma once

#include "AE_Effect.h"
#include "AE_EffectCB.h"

namespace lumispan::host {

class InputLayer {
public:
    InputLayer(A_long width, A_long height) : mWidth(width), mHeight(height) {}

    void SetSize(A_long width, A_long height) {
        mWidth = width;
        mHeight = height;
    }
    A_long Width() const { return mWidth; }
    A_long Height() const { return mHeight; }
    PF_LRect Bounds() const { return PF_LRect{0, 0, mWidth, mHeight}; }

    // What checkout_layer gives for a request: the requested part of the layer (empty when the
    // request misses it) and, as the most the layer can give, the whole layer.
    PF_CheckoutResult Checkout(const PF_RenderRequest& request) const;

private:
    A_long mWidth;
    A_long mHeight;
};

}  // namespace lumispan::host
