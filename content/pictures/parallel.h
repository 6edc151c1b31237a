// Rows of a big picture drawn on all cores; each row depends only on its own y, so the result is
// the same whatever the number of threads.
#pragma once
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace content {

template <class F>
void parallel_rows(int h, F&& row) {
  const int n = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int y; (y = next.fetch_add(1)) < h;) row(y);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < n; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

}  // namespace content
