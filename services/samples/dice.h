#pragma once

#include <QRandomGenerator>

#include <initializer_list>

namespace services {

/// Choices that are the same every time for the same seed.
class Dice {
public:
    explicit Dice(quint32 seed) : generator(seed) {}

    /// A whole number, both ends included.
    int between(int lowest, int highest) { return generator.bounded(lowest, highest + 1); }

    bool oneIn(int times) { return between(1, times) == 1; }

    template <typename Value>
    Value pick(std::initializer_list<Value> values)
    {
        return values.begin()[between(0, static_cast<int>(values.size()) - 1)];
    }

private:
    QRandomGenerator generator;
};

} // namespace services
