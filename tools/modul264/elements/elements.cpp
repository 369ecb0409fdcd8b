#include "elements/elements.h"

#include <algorithm>

namespace modul {

double NodeTemperature(const LoadScheme& s, int node) {
    const double* v = &s.loads[6 * static_cast<size_t>(node - 1)];
    for (int k = 0; k < 6; ++k)
        if (v[k] != 0.0) return v[k];
    return 0.0;
}

void Diagnostics::Note(const std::string& key, int element) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t k = 0;
    while (k < entries_.size() && entries_[k].key != key)
        ++k;
    if (k == entries_.size()) {
        entries_.push_back({key, 0, {}});
        noted_.emplace_back();
    }
    if (!noted_[k].insert(element).second) return;
    Entry& e = entries_[k];
    ++e.count;
    // The lowest numbers, ascending: elements computed on several threads
    // are noted in no fixed order.
    e.first.insert(std::upper_bound(e.first.begin(), e.first.end(), element), element);
    if (e.first.size() > 10) e.first.pop_back();
}

std::vector<Diagnostics::Entry> Diagnostics::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

} // namespace modul
