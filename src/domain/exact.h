#pragma once
// Exact arithmetic for amounts, rates and minutes. Rates such as 0.05105 or 1.25 are decimal numbers that
// binary floating point cannot hold; a product that is exactly a half must be seen as a half before it is
// rounded. A TExact is a fraction of two 128-bit integers; doubles enter it rounded to six decimals,
// the precision the data file keeps.

#include <cstdint>

class TExact {
public:
    using Int = __int128;

    constexpr TExact() = default;
    constexpr TExact(int64_t whole) : num_(whole) {}
    static TExact Fraction(Int num, Int den);
    // A stored value: the double rounded to six decimals, then held exactly.
    static TExact FromDouble(double value);

    TExact operator+(const TExact& o) const;
    TExact operator-(const TExact& o) const;
    TExact operator*(const TExact& o) const;
    // Division by zero gives zero; callers guard the divisors they care about.
    TExact operator/(const TExact& o) const;
    TExact operator-() const { return Fraction(-num_, den_); }
    TExact& operator+=(const TExact& o) { return *this = *this + o; }
    TExact& operator-=(const TExact& o) { return *this = *this - o; }

    bool operator==(const TExact& o) const { return num_ == o.num_ && den_ == o.den_; }
    bool operator<(const TExact& o) const { return num_ * o.den_ < o.num_ * den_; }
    bool operator>(const TExact& o) const { return o < *this; }
    bool operator<=(const TExact& o) const { return !(o < *this); }
    bool operator>=(const TExact& o) const { return !(*this < o); }
    bool IsZero() const { return num_ == 0; }
    bool IsNegative() const { return num_ < 0; }

    // "round": the nearest whole number, a tie going to the even neighbour.
    int64_t RoundHalfEven() const;
    // A tie going away from zero (四捨五入).
    int64_t RoundHalfUp() const;
    // A tie going toward zero: a fraction of a half or less is dropped, more than a half makes a whole (五捨五超入).
    int64_t RoundHalfDown() const;
    // Up to the next whole number; a whole value stays.
    int64_t Ceil() const;
    // Toward zero.
    int64_t Trunc() const;
    double ToDouble() const { return double(num_) / double(den_); }

private:
    Int num_ = 0;
    Int den_ = 1; // always positive, fraction reduced
};

// round (a / b) for integers, a tie going to the even neighbour; b == 0 gives 0.
int64_t RoundDiv(int64_t a, int64_t b);
