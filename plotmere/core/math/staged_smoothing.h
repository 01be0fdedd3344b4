#pragma once

#include <cstdint>

namespace math_detail {

// How a stage of chained exponential averages is seeded once the stage
// before it has its seed: with the mean of that seed and its next n - 1
// updates, or with the mean of its next n updates, the seed not counted.
enum class Seeding { kSeedCounted, kSeedNotCounted };

// Up to three exponential averages chained one on the other (each smooths
// the one before it), seeded in stages: stage 1 with the mean of its first n
// values, each later stage from the stage before as Seeding says.
template <int32_t S>
struct StagedSmoothing {
    enum Step { kSeeding, kSeeded, kRunning };

    Seeding seeding;
    int32_t n[S];
    double factor[S];
    int32_t stage = 0;  // the stage being seeded; S once every stage has its seed
    int32_t held = 0;   // values in that stage's seed sum
    double sum = 0.0;
    double e[S] = {};

    // Takes the next value: while seeding, says whether this value completed
    // the last seed; afterwards smooths it through every stage.
    Step Add(double x) {
        if (stage == S) {
            Smooth(x, S);
            return kRunning;
        }
        if (stage > 0) Smooth(x, stage);
        AddToSeed(stage == 0 ? x : e[stage - 1]);
        return stage == S ? kSeeded : kSeeding;
    }

    bool Seeded() const { return stage == S; }

    // Continues from averages saved once every stage was seeded.
    void Restore(const double* values) {
        for (int32_t s = 0; s < S; ++s) e[s] = values[s];
        stage = S;
    }

private:
    void Smooth(double x, int32_t stages) {
        e[0] = e[0] + (x - e[0]) * factor[0];
        for (int32_t s = 1; s < stages; ++s) e[s] = e[s] + (e[s - 1] - e[s]) * factor[s];
    }

    void AddToSeed(double v) {
        sum += v;
        if (++held < n[stage]) return;
        e[stage] = sum / n[stage];
        ++stage;
        held = 0;
        sum = 0.0;
        if (seeding == Seeding::kSeedCounted && stage < S) AddToSeed(e[stage - 1]);
    }
};

inline double SmoothingFactor(int32_t n) {
    return 2.0 / (n + 1.0);
}

// Three averages of lengths a, b and c, each later stage seeded from the
// seed before it and its next updates (the triple average, TRIX, the
// directional trend index).
inline StagedSmoothing<3> SeedCountedChain(int32_t a, int32_t b, int32_t c) {
    return {Seeding::kSeedCounted,
            {a, b, c},
            {SmoothingFactor(a), SmoothingFactor(b), SmoothingFactor(c)}};
}

}  // namespace math_detail
