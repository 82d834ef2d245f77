// How a long run shows its progress: the same words in both windows'
// captions and on the command-line program's terminal, and how often.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace app {

// "5 000": thousands set apart by a space.
std::u16string grouped(std::size_t n);
// "1 200 из 5 000".
std::u16string progresstext(std::size_t done, std::size_t total);

// The main window's caption: "Велмора", and during a run
// "Велмора — 1 200 из 5 000".
std::u16string windowcaption();
std::u16string windowcaption(std::size_t done, std::size_t total);

// Says yes once `first` has passed since it was made, then at most once
// every `every`: showing a run's progress at that pace costs the run next
// to nothing, however fast its steps are.
class Pace {
public:
    using clock = std::chrono::steady_clock;
    explicit Pace(clock::duration every, clock::duration first = clock::duration::zero())
        : every_(every), next_(clock::now() + first), start_(clock::now()) {}

    bool due() {
        const clock::time_point now = clock::now();
        if (now < next_)
            return false;
        next_ = now + every_;
        return true;
    }
    // Since it was made.
    clock::duration elapsed() const { return clock::now() - start_; }

private:
    clock::duration every_;
    clock::time_point next_;
    clock::time_point start_;
};

}  // namespace app
