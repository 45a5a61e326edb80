/*
 * Answers a render request's layer checkout: the requested rectangle clipped to the layer's
 * bounds, the bounds as the largest result, square pixels and the layer's size.
 */
#include "lumispan_host/InputLayer.h"

#include <algorithm>

namespace lumispan::host {

PF_CheckoutResult InputLayer::Checkout(const PF_RenderRequest& request) const {
    PF_CheckoutResult result{};
    const PF_LRect bounds = Bounds();
    PF_LRect r{std::max(request.rect.left, bounds.left), std::max(request.rect.top, bounds.top),
               std::min(request.rect.right, bounds.right), std::min(request.rect.bottom, bounds.bottom)};
    // No overlap, e.g. a request left of 200 against a bounds right of 100, gives an all-zero
    // rectangle.
    if (r.left >= r.right || r.top >= r.bottom) {
        r = PF_LRect{0, 0, 0, 0};
    }
    result.result_rect = r;
    result.max_result_rect = bounds;
    result.par = PF_RationalScale{1, 1};
    result.ref_width = mWidth;
    result.ref_height = mHeight;
    return result;
}

}  // namespace lumispan::host
