// A shuffle whose result depends only on the seed of the engine, never on the standard library:
// std::shuffle and std::uniform_int_distribution draw differently from one library to another,
// so the noise permutation of a seed would differ between the builds. These templates fix the
// exact sequence of engine draws.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

// Turns a uniform engine into draws of [0, index), taking whole engine draws and rejecting the
// top slice that would bias the result.
template <class Diff, class Urng>
class Rng_from_urng {
public:
    explicit Rng_from_urng(Urng& func) : mRef(func), mBits(64), mBmask(~std::uint64_t{0}) {
        // Narrow the mask to the bits one draw supplies (32 for MT19937).
        while (static_cast<std::uint64_t>((Urng::max)() - (Urng::min)()) < mBmask) {
            --mBits;
            mBmask >>= 1;
        }
    }

    Rng_from_urng(const Rng_from_urng&) = delete;
    Rng_from_urng& operator=(const Rng_from_urng&) = delete;

    // A value in [0, index).
    Diff operator()(Diff index) {
        const auto range = static_cast<std::uint64_t>(index);
        for (;;) {
            std::uint64_t ret = 0;
            std::uint64_t mask = 0;
            while (mask < range - 1) {
                // Two shifts, so that a draw of 64 bits does not shift by the full width.
                ret <<= mBits - 1;
                ret <<= 1;
                ret |= _Get_bits();
                mask <<= mBits - 1;
                mask <<= 1;
                mask |= mBmask;
            }
            if (ret / range < mask / range || mask % range == range - 1) {
                return static_cast<Diff>(ret % range);
            }
        }
    }

    // One engine draw, offset to start at 0 and within the mask.
    std::uint64_t _Get_bits() {
        for (;;) {
            const auto value = static_cast<std::uint64_t>(mRef() - (Urng::min)());
            if (value <= mBmask) {
                return value;
            }
        }
    }

private:
    Urng& mRef;
    std::int64_t mBits;
    std::uint64_t mBmask;
};

// Fisher-Yates from the front: position i swaps with a draw of [0, i].
template <class RanIt, class RngFn>
void Random_shuffle1(RanIt first, RanIt last, RngFn& func) {
    if (first == last) {
        return;
    }
    using Diff = typename std::iterator_traits<RanIt>::difference_type;
    RanIt next = first;
    for (Diff index = 1; ++next != last; ++index) {
        const Diff off = static_cast<Diff>(func(static_cast<std::int64_t>(index) + 1));
        if (off != index) {
            std::iter_swap(next, first + off);
        }
    }
}

// Shuffles [first, last) with the engine, which it advances.
template <class RanIt, class Urng>
void Shuffle(RanIt first, RanIt last, Urng& func) {
    Rng_from_urng<std::int64_t, Urng> rng(func);
    Random_shuffle1(first, last, rng);
}
