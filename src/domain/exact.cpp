/*
 * Implements TExact's arithmetic on reduced fractions and its rounding modes. Every result passes
 * through Fraction, which moves the sign to the numerator and divides out the gcd. Because of
 * this, equality can compare numerator and denominator directly.
 */
#include "domain/exact.h"

#include <cmath>

namespace {
// Euclid's algorithm on absolute values; Gcd(0, 0) is 0.
TExact::Int Gcd(TExact::Int a, TExact::Int b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        TExact::Int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Floor division for a positive divisor.
TExact::Int FloorDiv(TExact::Int n, TExact::Int d) {
    TExact::Int q = n / d;
    // C++ division truncates toward zero, so a negative inexact quotient is stepped down: -7 / 2
    // gives -3, then -4.
    if ((n % d != 0) && (n < 0)) --q;
    return q;
}
} // namespace

TExact TExact::Fraction(Int num, Int den) {
    TExact r;
    // A zero denominator gives zero.
    if (den == 0) return r;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Int g = Gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    r.num_ = num;
    r.den_ = den;
    return r;
}

TExact TExact::FromDouble(double value) {
    if (!std::isfinite(value)) return TExact();
    // 0.05105 becomes 51050/1000000, which reduces to 1021/20000.
    return Fraction(Int(std::llround(value * 1e6)), 1000000);
}

TExact TExact::operator+(const TExact& o) const {
    return Fraction(num_ * o.den_ + o.num_ * den_, den_ * o.den_);
}
TExact TExact::operator-(const TExact& o) const {
    return Fraction(num_ * o.den_ - o.num_ * den_, den_ * o.den_);
}
TExact TExact::operator*(const TExact& o) const {
    // Cross-reduces before multiplying to keep the intermediate products small. A gcd is 0 only
    // when a numerator is 0, and it is then replaced by 1.
    Int g1 = Gcd(num_, o.den_), g2 = Gcd(o.num_, den_);
    if (g1 == 0) g1 = 1;
    if (g2 == 0) g2 = 1;
    return Fraction((num_ / g1) * (o.num_ / g2), (den_ / g2) * (o.den_ / g1));
}
TExact TExact::operator/(const TExact& o) const {
    if (o.num_ == 0) return TExact();
    return *this * Fraction(o.den_, o.num_);
}

int64_t TExact::RoundHalfEven() const {
    Int fl = FloorDiv(num_, den_);
    Int rem2 = 2 * (num_ - fl * den_); // twice the fraction part, in units of 1/den
    // 5/2 gives floor 2 and rem2 = 2 = den; 2 is even, so it stays 2. 7/2 gives floor 3, which is
    // odd, so it becomes 4.
    if (rem2 > den_ || (rem2 == den_ && (fl % 2 != 0))) ++fl;
    return int64_t(fl);
}

int64_t TExact::RoundHalfUp() const {
    Int a = num_ < 0 ? -num_ : num_;
    // -5/2: (10 + 2) / 4 = 3, giving -3.
    Int r = (2 * a + den_) / (2 * den_);
    return int64_t(num_ < 0 ? -r : r);
}

int64_t TExact::RoundHalfDown() const {
    Int a = num_ < 0 ? -num_ : num_;
    // 5/2: (10 + 1) / 4 = 2, so the tie goes toward zero.
    Int r = (2 * a + den_ - 1) / (2 * den_);
    return int64_t(num_ < 0 ? -r : r);
}

int64_t TExact::Ceil() const {
    // Ceiling taken as the negated floor of the negation.
    return int64_t(-FloorDiv(-num_, den_));
}

int64_t TExact::Trunc() const {
    return int64_t(num_ / den_);
}

int64_t RoundDiv(int64_t a, int64_t b) {
    return TExact::Fraction(a, b).RoundHalfEven();
}
