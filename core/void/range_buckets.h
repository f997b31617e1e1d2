// Entries of a list by the range of one coordinate each covers, in buckets
// of equal width: every entry sits in each bucket its range meets, so all
// entries whose range holds a value are in that value's bucket. The bucket
// of a value only grows with it (clamped to the first and last), which is
// what makes that hold for any value, inside the buckets' span or not. An
// entry whose range meets many buckets is kept once, with the wide ones,
// which every value gets.
#pragma once
#include <cstdint>
#include <vector>

class RangeBuckets {
 public:
  // Buckets over [lo, hi] for N entries, each no narrower than MIN_WIDTH;
  // RANGE(k, &a, &b) gives entry k's range, asked twice per entry.
  template <typename RangeFn>
  void Build(double lo, double hi, int32_t n, double minWidth, RangeFn range);
  // Whether FN(entry) holds for one of the entries whose range may hold V
  // (V's bucket, then the wide ones, each once), stopping at the first.
  template <typename Fn>
  bool Any(double v, Fn fn) const {
    const int32_t b = Bucket(v);
    for (int32_t k = starts_[size_t(b)]; k < starts_[size_t(b) + 1]; ++k)
      if (fn(entries_[size_t(k)])) return true;
    for (int32_t k = starts_[size_t(wide_)]; k < starts_[size_t(wide_) + 1]; ++k)
      if (fn(entries_[size_t(k)])) return true;
    return false;
  }

 private:
  // Buckets at most, and the share of them a range may meet before it is
  // kept with the wide ones.
  static constexpr int32_t kMaxBuckets = 4096;
  static constexpr int32_t kWideShare = 8;

  int32_t Bucket(double v) const {
    const double t = (v - lo_) * scale_;
    return t <= 0 ? 0 : t >= wide_ - 1 ? wide_ - 1 : int32_t(t);
  }
  // The first and last bucket of a range, or the wide list (first = wide_).
  void Span(double a, double b, int32_t* first, int32_t* last) const;

  double lo_ = 0, scale_ = 0;
  int32_t wide_ = 1;              // the buckets; the wide list is the one after
  std::vector<int32_t> starts_;   // each list's first entry, and the end
  std::vector<int32_t> entries_;
};

template <typename RangeFn>
void RangeBuckets::Build(double lo, double hi, int32_t n, double minWidth, RangeFn range) {
  const double span = hi > lo ? hi - lo : 0;
  int32_t buckets = n / 2;
  if (buckets > kMaxBuckets) buckets = kMaxBuckets;
  if (minWidth > 0 && span / minWidth < buckets) buckets = int32_t(span / minWidth);
  if (buckets < 1) buckets = 1;
  lo_ = lo;
  wide_ = buckets;
  scale_ = span > 0 ? buckets / span : 0;
  starts_.assign(size_t(buckets) + 3, 0);
  for (int32_t k = 0; k < n; ++k) {
    double a, b;
    range(k, &a, &b);
    int32_t first, last;
    Span(a, b, &first, &last);
    for (int32_t c = first; c <= last; ++c) ++starts_[size_t(c) + 2];
  }
  for (size_t c = 2; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
  entries_.resize(size_t(starts_.back()));
  for (int32_t k = 0; k < n; ++k) {
    double a, b;
    range(k, &a, &b);
    int32_t first, last;
    Span(a, b, &first, &last);
    for (int32_t c = first; c <= last; ++c) entries_[size_t(starts_[size_t(c) + 1]++)] = k;
  }
}

inline void RangeBuckets::Span(double a, double b, int32_t* first, int32_t* last) const {
  *first = Bucket(a);
  *last = Bucket(b);
  if (*last - *first >= (wide_ + kWideShare - 1) / kWideShare && wide_ > kWideShare) *first = *last = wide_;
}
