#pragma once
// A record of what happened that keeps only its last entries, so that a long
// run cannot grow it without end, and counts every entry ever added.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace bl {

template <class T> class RecentRecord {
  public:
    /// A record keeping the last `kept` entries (at least one).
    explicit RecentRecord(size_t kept) : kept_(kept > 0 ? kept : 1) {}

    /// Adds an entry; the oldest one goes when more than the kept number are held.
    void add(T entry) {
        entries_.push_back(std::move(entry));
        if (entries_.size() > kept_) {
            entries_.pop_front();
        }
        ++total_;
    }
    /// Forgets every entry and the count.
    void clear() {
        entries_.clear();
        total_ = 0;
    }

    /// The kept entries, oldest first.
    std::vector<T> last() const { return {entries_.begin(), entries_.end()}; }
    /// How many entries were ever added, those no longer kept included.
    uint64_t total() const { return total_; }
    /// The number of kept entries.
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// The kept entries, oldest first.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const T& operator[](size_t i) const { return entries_[i]; }
    const T& back() const { return entries_.back(); }

  private:
    size_t kept_;
    std::deque<T> entries_;
    uint64_t total_ = 0;
};

} // namespace bl
